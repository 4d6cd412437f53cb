// The main window's market areas and its listing area, as far as they decide
// without the toolkit: which area a rights mask shows, where the tab marker
// goes, which row button names which number, which dialog a delivery step opens and which date
// pickers a tab's radio buttons enable. The main window applies the results to its controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One market area and its switch button: spot "M_OTC", listing "M_GP", issue "M_SL".
struct stuMarketArea {
  int iMarket;  // 1 spot, 2 listing, 3 issue
  const char* szArea;
  const char* szSwitch;
};

// The area for a rights mask: spot (0x1) before listing (0x10) before issue
// (0x100); nothing for a mask without any of them.
std::optional<stuMarketArea> ChooseMarketArea(int mask);
// The three areas in the order of their switch buttons.
const std::vector<stuMarketArea>& MarketAreas();
// The text colour ("crtext") of a switch or view button.
const char* MarketButtonColor(bool chosen);

// The position text of the marker "tabselectGp" under the tab of that index.
std::string ListingTabMarkerPos(int index);

// The number text after a row button's prefix; nothing when the name has
// another prefix or nothing follows it.
std::optional<std::string> RowButtonNumber(const std::string& name, const std::string& prefix);

// "确定要撤销委托单：%s吗？", or the counter-offer's, with the number.
std::string CancelConfirmText(bool counterOffer, const std::string& number);

// The delivery dialog of a step ('1' to '5'); nothing for any other status.
std::optional<std::string> DeliveryStepDialog(int status);

// A tab's radio button: "Gp_tabN_rbtn2" (历史) enables the tab's two date
// pickers, "Gp_tabN_rbtn1" (当前) disables them; nothing for other names.
struct stuPickerSwitch {
  std::string szStart;
  std::string szEnd;
  bool bEnable = false;
};
std::optional<stuPickerSwitch> ListingRadioPickers(const std::string& radioName);
