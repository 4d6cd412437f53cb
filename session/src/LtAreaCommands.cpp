/*
 * Small helpers without changing state that turn masks, control names and status codes of the
 * listing area into market areas, dialog names, marker positions and prompts. Input that fits no
 * known pattern gives an empty optional, which callers must test.
 */
#include "session/LtAreaCommands.h"

namespace {
constexpr int kTabWidth = 91;
}  // namespace

const std::vector<stuMarketArea>& MarketAreas() {
  static const std::vector<stuMarketArea> areas = {
      {1, "M_OTC", "Change_OTC"}, {2, "M_GP", "Change_Gp"}, {3, "M_SL", "Change_SL"}};
  return areas;
}

// The flags are one hex digit apart, and the lowest one set wins: 0x110 chooses the second area.
std::optional<stuMarketArea> ChooseMarketArea(int mask) {
  if (mask & 0x1) return MarketAreas()[0];
  if (mask & 0x10) return MarketAreas()[1];
  if (mask & 0x100) return MarketAreas()[2];
  return std::nullopt;
}

const char* MarketButtonColor(bool chosen) { return chosen ? "00FFFF" : "FFFFFF"; }

std::string ListingTabMarkerPos(int index) {
  // Index 2 gives "182,31,272,37": the marker is 90 wide in a step of 91, which leaves a gap of
  // one between neighbours.
  return std::to_string(index * kTabWidth) + ",31," + std::to_string(index * kTabWidth + 90) + ",37";
}

std::optional<std::string> RowButtonNumber(const std::string& name, const std::string& prefix) {
  // A name that is just the prefix is turned down too, so a returned number is never empty.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return name.substr(prefix.size());
}

std::string CancelConfirmText(bool counterOffer, const std::string& number) {
  return std::string(counterOffer ? "确定要撤销还价单：" : "确定要撤销委托单：") + number + "吗？";
}

// The status is a character code: '1' selects a dialog, the number 1 does not.
std::optional<std::string> DeliveryStepDialog(int status) {
  switch (status) {
    case '1': return "dlg_DeliveryPayment";
    case '2': return "dlg_DeliverySendConfirm";
    case '3': return "dlg_DeliveryRecvConfirm";
    case '4': return "dlg_DeliveryInvoiceSendConfirm";
    case '5': return "dlg_DeliveryInvoiceRecvConfirm";
    default: return std::nullopt;
  }
}

std::optional<stuPickerSwitch> ListingRadioPickers(const std::string& radioName) {
  // "Gp_tab" N "_rbtn" 1|2, N one of the tabs that have history.
  static const std::string head = "Gp_tab";
  // The seven characters are the tab digit, "_rbtn" and the button digit. The length is tested
  // first, so the later positions are known to exist.
  if (radioName.size() != head.size() + 7 || radioName.compare(0, head.size(), head) != 0 ||
      radioName.compare(head.size() + 1, 5, "_rbtn") != 0)
    return std::nullopt;
  const char tab = radioName[head.size()];
  const char button = radioName.back();
  if (std::string("123567").find(tab) == std::string::npos || (button != '1' && button != '2')) return std::nullopt;
  const std::string stem = head + tab + "_nw";
  // "Gp_tab5_rbtn2" gives "Gp_tab5_nw1", "Gp_tab5_nw2" and true.
  return stuPickerSwitch{stem + "1", stem + "2", button == '2'};
}
