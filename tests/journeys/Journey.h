// A trader's journey through the real program: the shell's start-up, the
// log-in dialog and the main window in-process against the simulated
// exchange, driven only by the person's hands (Hands.h); what happened is
// read back through the driver's readers and the exchange's records.
#pragma once

#include <string>

#include "Hands.h"
#include "IssueShellFixture.h"

class Journey : public IssueShellFixture {
 protected:
  // The middle of a control, in its window's points; (-1, -1) without it.
  CPoint Middle(CDlgBase* dlg, const std::string& control);
  // Waits until the window shows on the screen, as a person looks before acting.
  bool SeenOnScreen(CDlgBase* dlg);
  bool ClickOn(CDlgBase* dlg, const std::string& control);
  bool DoubleClickOn(CDlgBase* dlg, const std::string& control);
  // Clicks into a text field, selects what it holds and types over it.
  bool TypeInto(CDlgBase* dlg, const std::string& control, const std::string& text);
  // A control's point from its own top-left corner, in its window's points.
  CPoint At(CDlgBase* dlg, CControlBase* control, int x, int y);
  // Clicks the shown item of a tree with that title.
  bool ClickTreeItem(CDlgBase* dlg, const std::string& tree, const std::string& title);
  // Clicks a button that opens a menu window of that layout, then the menu's
  // item once the menu shows on the screen.
  bool PickMenuItem(CDlgBase* dlg, const std::string& button, const std::string& menu,
                    const std::string& item);

  // The log-in by hand: account, password and the check code shown, then "登录".
  CDlgBase* LogInByHand(const std::string& account, const std::string& password);
  // Answers the message box showing now with its button (1 OK, 6 yes, 7 no)
  // by a click; its text, or nothing when none shows.
  bool AnswerBoxByHand(int answer, std::string* text = nullptr);
  // The window's picture as the person sees it, kept under the name in
  // KORVANE_KEEP_RENDERS when set.
  void Picture(CDlgBase* dlg, const std::string& name);

  std::unique_ptr<CHands> hands = MakeHands();
};
