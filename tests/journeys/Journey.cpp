/*
 * Finds controls by name, works out a point on them from a fresh layout and hands that point to
 * the simulated mouse and keyboard. The click helpers share Middle, and the longer steps (typing,
 * menus, log-in) are chains of these helpers that stop at the first one to fail. Between steps the
 * code polls the driver until the program shows the effect of the last action, because input and
 * reaction are not simultaneous.
 */
#include "Journey.h"

#include <filesystem>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTreeCtrl.h"

namespace fs = std::filesystem;

// A missing window or control gives (-1, -1), the same mark Middle uses, so callers can test x
// before clicking.
CPoint Journey::At(CDlgBase* dlg, CControlBase* control, int x, int y) {
  if (dlg == nullptr || control == nullptr) return {-1, -1};
  dlg->LayoutControls();
  const CRect rc = control->GetRect();
  return {rc.left + x, rc.top + y};
}

CPoint Journey::Middle(CDlgBase* dlg, const std::string& control) {
  CControlBase* c = driver.FindControl(dlg, control);
  if (c == nullptr) return {-1, -1};
  dlg->LayoutControls();
  const CRect rc = c->GetRect();
  // Integer halves: edges 10 and 31 give 20.
  return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

bool Journey::ClickOn(CDlgBase* dlg, const std::string& control) {
  const CPoint p = Middle(dlg, control);
  // The order matters: x = -1 from a missing control ends it before the wait, and the click goes
  // out once the window is seen.
  return p.x >= 0 && SeenOnScreen(dlg) && hands->Click(dlg, p.x, p.y);
}

bool Journey::DoubleClickOn(CDlgBase* dlg, const std::string& control) {
  const CPoint p = Middle(dlg, control);
  return p.x >= 0 && SeenOnScreen(dlg) && hands->DoubleClick(dlg, p.x, p.y);
}

bool Journey::SeenOnScreen(CDlgBase* dlg) { return driver.WaitFor([&] { return hands->Sees(dlg); }); }

bool Journey::TypeInto(CDlgBase* dlg, const std::string& control, const std::string& text) {
  CControlBase* c = driver.FindControl(dlg, control);
  if (c == nullptr || !ClickOn(dlg, control)) return false;
  // The click gives the field the keyboard before the first key comes.
  if (!driver.WaitFor([&] { return dlg->GetFocusControl().get() == c; })) return false;
  // With the old content selected, the typed text replaces it instead of being added to it.
  return hands->Key("ctrl+a") && hands->Type(text);
}

bool Journey::ClickTreeItem(CDlgBase* dlg, const std::string& tree, const std::string& title) {
  auto* t = dynamic_cast<CDuiTreeCtrl*>(driver.FindControl(dlg, tree));
  if (t == nullptr || !t->IsShownOnScreen()) return false;
  dlg->LayoutControls();
  for (const auto& [node, depth] : t->GetShownNodes()) {
    CRect row;
    // The first node with this title and a row rectangle wins. The x grows with the depth: at
    // depth 2 the click lands 24 + 32 = 56 points right of the row's left edge.
    if (node.title == title && t->GetNodeRect(node.id, row))
      return hands->Click(dlg, row.left + 24 + depth * 16, (row.top + row.bottom) / 2);
  }
  return false;
}

bool Journey::PickMenuItem(CDlgBase* dlg, const std::string& button, const std::string& menu,
                           const std::string& item) {
  if (!ClickOn(dlg, button)) return false;
  // Set inside the poll and read after it; the shared pointer keeps the menu window alive while
  // its item is clicked.
  std::shared_ptr<CDlgBase> shown;
  return driver.WaitFor([&] {
    return (shown = Newest(menu)) != nullptr && shown->IsWindowVisible() &&
           hands->Sees(shown.get());
  }) && ClickOn(shown.get(), item);
}

CDlgBase* Journey::LogInByHand(const std::string& account, const std::string& password) {
  CDlgBase* login = WaitForLoginReady();
  if (login == nullptr) return nullptr;
  if (!TypeInto(login, "username", account) || !TypeInto(login, "pwd", password) ||
      !TypeInto(login, "checkcode", ShownCheckCode(login)))
    return nullptr;
  // Both sides are read anew on each poll, so the log-in button is pressed once the typed code
  // equals the code shown at that moment.
  if (!driver.WaitFor([&] { return driver.GetControlTitle(login, "checkcode") == ShownCheckCode(login); }))
    return nullptr;
  if (!ClickOn(login, "button.login") || !WaitForWindowGone("dlg_login")) return nullptr;
  CDlgBase* main = WaitForWindow("dlg_main");
  // The window's set-up ends with its clock.
  if (main == nullptr || !driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }) ||
      !SeenOnScreen(main))
    return nullptr;
  return main;
}

bool Journey::AnswerBoxByHand(int answer, std::string* text) {
  // An answer other than OK, yes or no falls through to the cancel button.
  const char* button = answer == IDOK ? "msgbox.ok" : answer == IDYES ? "msgbox.yes" : answer == IDNO ? "msgbox.no"
                                                                                                    : "msgbox.cancel";
  // Held until the end, so the last wait can still ask the box about its state after it has
  // closed.
  std::shared_ptr<CDlgBase> box;
  CControlBase* pressed = nullptr;
  driver.WaitFor([&] {
    for (const char* layout : {"dlg_msgbox", "dlg_msgbox1"})
      if (auto d = Newest(layout); d != nullptr && d->IsWindowVisible() && d->IsInModalLoop())
        for (int i = 0; i <= 9 && pressed == nullptr; ++i) {
          // The button is looked up inside a visible row, so one of the same name in a hidden row
          // is not taken.
          CControlBase* row = d->GetControl("msgbox.type." + std::to_string(i));
          if (row != nullptr && row->GetVisible()) pressed = row->GetControl(button);
          if (pressed != nullptr) box = d;
        }
    return pressed != nullptr;
  });
  // The person reads the box before answering it.
  if (pressed == nullptr || !SeenOnScreen(box.get())) return false;
  // Read before the click, since the answer may close the box.
  if (text != nullptr) *text = driver.GetControlTitle(box.get(), "msgbox.text");
  box->LayoutControls();
  const CRect rc = pressed->GetRect();
  if (!hands->Click(box.get(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)) return false;
  return driver.WaitFor([&] { return !box->IsWindowVisible() || !box->IsInModalLoop(); });
}

void Journey::Picture(CDlgBase* dlg, const std::string& name) {
  const std::string path = (fs::path(scratch) / (name + ".png")).string();
  // A failed assertion leaves this function but not the calling test.
  ASSERT_TRUE(hands->Screenshot(dlg, path)) << name;
  EXPECT_GT(fs::file_size(path), 1000u);
  if (const char* keep = std::getenv("KORVANE_KEEP_RENDERS"))
    fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
}
