// The toolkit's own control classes in the factory, by layout tag.
#include "DuiSystemImpl.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiPanel.h"
#include "dui/DuiPicture.h"
#include "dui/DuiScrollArea.h"
#include "dui/DuiProgress.h"
#include "dui/DuiRichEdit.h"
#include "dui/DuiSpin.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiText.h"
#include "dui/DuiTreeCtrl.h"
#include "dui/DuiWebView.h"

namespace {

// The tag is a template argument, so each pairing of class and tag gets its own two static
// functions and neither needs stored state.
template <typename T, const char* Tag>
struct Entry {
  static std::string GetTag() { return Tag; }
  // The match is exact and case-sensitive: "Button" does not match "button". Null means only that
  // this entry does not handle the tag. Nothing here keeps the new control, so ownership passes to
  // the caller.
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* dlg, CDuiObject* parent) {
    return tag == Tag ? new T(dlg, parent) : nullptr;
  }
};

// These are named arrays because a string literal cannot itself be a template argument, while an
// array with static storage can.
constexpr char kDiv[] = "div", kPanel[] = "panel", kText[] = "text", kButton[] = "button", kImgBtn[] = "imgbtn",
               kTextBtn[] = "textbtn", kLinkBtn[] = "linkbtn", kEdit[] = "edit", kCombo[] = "combobox",
               kCheck[] = "chkbtn", kRadio[] = "radiobtn", kTab[] = "tabctrl", kTree[] = "treectrl",
               kGrid[] = "gridctrl", kProgress[] = "progress", kImg[] = "img", kPicture[] = "picture",
               kDate[] = "datetime", kWeb[] = "webview", kScroll[] = "scrollarea",
               kRichEdit[] = "richedit", kSpin[] = "spin";

template <typename T, const char* Tag>
void Add(std::vector<std::pair<DuiGetTagFn, DuiCreateByTagFn>>& f) {
  f.emplace_back(&Entry<T, Tag>::GetTag, &Entry<T, Tag>::CreateByTag);
}

}  // namespace

// Appends to the list without clearing it or looking for duplicates. Where several tags share a
// class, as "img" and "picture" do, the constructor gets only the window and the parent, so the
// control is not told here which tag created it.
void DuiInternal::RegisterBuiltinControls(std::vector<std::pair<DuiGetTagFn, DuiCreateByTagFn>>& f) {
  Add<CDuiPanel, kDiv>(f);
  Add<CDuiPanel, kPanel>(f);
  Add<CDuiText, kText>(f);
  Add<CDuiButton, kButton>(f);
  Add<CDuiButton, kImgBtn>(f);
  Add<CDuiButton, kTextBtn>(f);
  Add<CDuiButton, kLinkBtn>(f);
  Add<CDuiEdit, kEdit>(f);
  Add<CDuiComboBox, kCombo>(f);
  Add<CDuiCheckButton, kCheck>(f);
  Add<CDuiRadioButton, kRadio>(f);
  Add<CDuiTabCtrl, kTab>(f);
  Add<CDuiTreeCtrl, kTree>(f);
  Add<CDuiGridCtrl, kGrid>(f);
  Add<CDuiProgress, kProgress>(f);
  Add<CDuiPicture, kImg>(f);
  Add<CDuiPicture, kPicture>(f);
  Add<CDuiDateTime, kDate>(f);
  Add<CDuiWebView, kWeb>(f);
  Add<CDuiScrollArea, kScroll>(f);
  Add<CDuiRichEdit, kRichEdit>(f);
  Add<CDuiSpin, kSpin>(f);
}
