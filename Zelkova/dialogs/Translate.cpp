/*
 * Fills the controls of dialogs and of one menu with texts looked up by number. TranslateDialog
 * sets the controls that ControlsOf pairs with texts, then the caption, then buttons 1 and 2. A
 * dialog id that ControlsOf does not know gives no pairs, so just the caption and the buttons are
 * set.
 */
#include "Translate.h"

#include <string>
#include <utility>
#include <vector>

#include "DialogHost.h"
#include "dui/DuiMenu.h"

namespace zelkova::dialogs {
namespace {

using Pairs = std::vector<std::pair<int, int>>;  // control id <- text id

Pairs ControlsOf(int dialogId) {
  switch (dialogId) {
    case 11075:
      return {{11057, 10057}, {11058, 10058}, {11059, 10059}, {11060, 10060}, {11005, 10061},
              {11062, 10062}, {11063, 10063}, {11078, 10064}, {4, 10065},     {1005, 10066},
              {3, 10067},     {5, 10068},     {2025, 10069},  {2026, 10070}};
    case 11047:
      return {{11057, 10056}};
    case 11049:
    case 132: {
      Pairs p;
      for (int id = 11057; id <= 11063; ++id) p.emplace_back(id, 10052);
      p.emplace_back(2022, 10053);
      for (int id : {11078, 11079, 11072, 11073, 11074, 11075, 11076}) p.emplace_back(id, 10054);
      // Both dialogs use the same pairs, except that 132 has the additional control 2031.
      if (dialogId == 132) p.emplace_back(2031, 10055);
      return p;
    }
    default:
      return {};
  }
}

void SetTitleText(CDlgBase* dlg, const std::string& text) {
  dlg->SetTitle(text);
  // The skin's title bar shows the caption in a text of its own.
  SetControlText(dlg, "title", text);
}

}  // namespace

void TranslateDialog(int dialogId, CDlgBase* dlg) {
  if (!dlg) return;
  for (const auto& [control, text] : ControlsOf(dialogId)) SetControlText(dlg, std::to_string(control), Lang(text));
  // The dialog id is also the text id of its caption, and below, each button's id is also its text
  // id.
  SetTitleText(dlg, Lang(dialogId));
  for (int button : {1, 2})
    if (dlg->GetControl(std::to_string(button))) SetControlText(dlg, std::to_string(button), Lang(button));
}

void TranslateMenu(CDuiMenu* menu, int menuId) {
  // The items are controls of the menu's window, so nothing can be set before that window exists.
  if (!menu || menuId != 0 || !menu->GetWindow()) return;
  for (const auto& [item, text] : Pairs{{32774, 10050}, {32775, 10037}, {4, 10051}, {32772, 10034}})
    SetControlText(menu->GetWindow(), std::to_string(item), Lang(text));
}

}  // namespace zelkova::dialogs
