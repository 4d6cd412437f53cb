#include "ControlTable.h"

#include <gtest/gtest.h>

#include <cctype>

#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiMenu.h"
#include "dui/DuiRichEdit.h"
#include "dui/DuiScrollArea.h"
#include "dui/DuiSpin.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiTreeCtrl.h"
#include "dui/DuiWebView.h"

namespace {

using Kind = DuiInput::Kind;
constexpr UINT kCtrl = DuiInput::kCtrl, kShift = DuiInput::kShift;

const Stroke kBack{DuiKey::Back, 0, "BackSpace"}, kHome{DuiKey::Home, 0, "Home"}, kDelete{DuiKey::Delete, 0, "Delete"},
    kDown{DuiKey::Down, 0, "Down"}, kUp{DuiKey::Up, 0, "Up"}, kReturn{DuiKey::Return, 0, "Return"},
    kEscape{DuiKey::Escape, 0, "Escape"}, kTab{DuiKey::Tab, 0, "Tab"}, kShiftTab{DuiKey::Tab, kShift, "shift+Tab"},
    kF4{DuiKey::F4, 0, "F4"}, kSelectAll{'A', kCtrl, "ctrl+a"}, kCopy{'C', kCtrl, "ctrl+c"}, kCut{'X', kCtrl, "ctrl+x"},
    kPaste{'V', kCtrl, "ctrl+v"}, kLetterK{'K', 0, "k"};

CPoint Mid(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

template <class T>
T* As(ControlScene& s, const std::string& name) {
  return dynamic_cast<T*>(s.Control(name));
}

void Button(ControlScene& s) {
  ASSERT_TRUE(s.ClickOn("btn.press"));
  EXPECT_TRUE(s.Wait([&] { return s.log.Count("btn.press", MSG_BUTTON_UP) == 1; }));
}

void CheckAndRadio(ControlScene& s) {
  auto* check = As<CDuiCheckButton>(s, "chk.a");
  auto* a = As<CDuiRadioButton>(s, "radio.a");
  auto* b = As<CDuiRadioButton>(s, "radio.b");
  ASSERT_TRUE(s.ClickOn("chk.a"));
  EXPECT_TRUE(s.Wait([&] { return check->GetCheck() != 0; }));
  ASSERT_TRUE(s.ClickOn("chk.a"));
  EXPECT_TRUE(s.Wait([&] { return check->GetCheck() == 0 && s.log.Count("chk.a", MSG_BUTTON_UP) == 2; }));
  ASSERT_TRUE(s.ClickOn("radio.b"));
  EXPECT_TRUE(s.Wait([&] { return b->GetCheck() && !a->GetCheck(); }));
  EXPECT_EQ(a->GetGroupValue(), "b");
}

void Edit(ControlScene& s) {
  auto* edit = As<CDuiEdit>(s, "edit.a");
  ASSERT_TRUE(s.ClickOn("edit.a"));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("edit.a"); }));
  ASSERT_TRUE(s.hands.Type(s.dlg, "AG1009"));
  ASSERT_TRUE(s.Wait([&] { return edit->GetTitle() == "AG1009"; }));
  // Backspace, then Home and Delete: "G100".
  for (const Stroke& k : {kBack, kHome, kDelete}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  ASSERT_TRUE(s.Wait([&] { return edit->GetTitle() == "G100"; }));
  // Cut all of it and paste it back twice.
  for (const Stroke& k : {kSelectAll, kCut}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  ASSERT_TRUE(s.Wait([&] { return edit->GetTitle().empty(); }));
  for (const Stroke& k : {kPaste, kPaste}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  EXPECT_TRUE(s.Wait([&] { return edit->GetTitle() == "G100G100"; }));
  // A click puts the caret where it lands: at the field's left edge, before the text.
  ASSERT_TRUE(s.Click(s.At("edit.a", 4, 14)));
  ASSERT_TRUE(s.Wait([&] { return edit->GetCaret() == 0; }));
}

void EditChineseInput(ControlScene& s) {
  auto* edit = As<CDuiEdit>(s, "edit.a");
  ASSERT_TRUE(s.ClickOn("edit.a"));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("edit.a"); }));
  ASSERT_TRUE(s.hands.Type(s.dlg, "AG"));
  ASSERT_TRUE(s.Wait([&] { return edit->GetTitle() == "AG"; }));
  const int caretX = edit->GetCaretRect().left;
  // While composing, the text shows at the caret and moves it; nothing is typed yet.
  ASSERT_TRUE(s.hands.Compose(s.dlg, "bai yin"));
  ASSERT_TRUE(s.Wait([&] { return edit->GetCaretRect().left > caretX + 20; }));
  EXPECT_EQ(edit->GetTitle(), "AG");
  ASSERT_TRUE(s.hands.Commit(s.dlg, "白银"));
  EXPECT_TRUE(s.Wait([&] { return edit->GetTitle() == "AG白银"; }));
}

void DropListByMouse(ControlScene& s) {
  auto* combo = As<CDuiComboBox>(s, "combo.drop");
  ASSERT_TRUE(s.ClickOn("combo.drop"));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  CRect item;
  ASSERT_TRUE(combo->GetDropItemRect(2, item));
  ASSERT_TRUE(s.Click(Mid(item)));
  EXPECT_TRUE(s.Wait([&] { return s.log.Has("combo.drop", MSG_COMBO_SELECT, 2); }));
  EXPECT_EQ(combo->GetComboValue(), "AU");
  EXPECT_FALSE(combo->IsDropListOpen());
  // Past its four rows the list scrolls: the wheel over it, then a click on its last item.
  ASSERT_TRUE(s.ClickOn("combo.drop"));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  const CPoint list = Mid(combo->GetDropListRect());
  ASSERT_TRUE(s.hands.Wheel(s.dlg, list.x, list.y, 1));
  ASSERT_TRUE(s.Wait([&] { return combo->GetDropItemRect(5, item); }));
  ASSERT_TRUE(s.Click(Mid(item)));
  EXPECT_TRUE(s.Wait([&] { return combo->GetComboValue() == "ZN"; }));
}

void DropListByKeys(ControlScene& s) {
  auto* combo = As<CDuiComboBox>(s, "combo.drop");
  ASSERT_TRUE(s.ClickOn("combo.drop"));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kEscape));  // closes the list, not the window
  ASSERT_TRUE(s.Wait([&] { return !combo->IsDropListOpen(); }));
  // Closed, Down chooses the next item; F4 opens, Down and Enter choose in the list.
  ASSERT_TRUE(s.hands.Key(s.dlg, kDown));
  ASSERT_TRUE(s.Wait([&] { return s.log.Has("combo.drop", MSG_COMBO_SELECT, 0); }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kF4));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  for (const Stroke& k : {kDown, kDown, kReturn}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  EXPECT_TRUE(s.Wait([&] { return s.log.Has("combo.drop", MSG_COMBO_SELECT, 2); }));
  EXPECT_FALSE(combo->IsDropListOpen());
  EXPECT_EQ(s.result(), -1);
  // Type-ahead: the letters choose the first item they begin.
  ASSERT_TRUE(s.hands.Type(s.dlg, "zn"));
  EXPECT_TRUE(s.Wait([&] { return combo->GetComboValue() == "ZN"; }));
}

void EditableCombo(ControlScene& s) {
  auto* combo = As<CDuiComboBox>(s, "combo.edit");
  ASSERT_TRUE(s.Click(s.At("combo.edit", 20, 14)));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("combo.edit"); }));
  EXPECT_FALSE(combo->IsDropListOpen());
  ASSERT_TRUE(s.hands.Type(s.dlg, "25"));
  ASSERT_TRUE(s.Wait([&] { return combo->GetEditText() == "25"; }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kBack));
  ASSERT_TRUE(s.Wait([&] { return combo->GetEditText() == "2"; }));
  // Its button opens the list, which highlights the first item the text begins.
  const CRect rc = combo->GetRect();
  ASSERT_TRUE(s.Click({rc.right - 8, (rc.top + rc.bottom) / 2}));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  ASSERT_TRUE(s.hands.Type(s.dlg, "5"));
  ASSERT_TRUE(s.Wait([&] { return combo->GetDropHotItem() == 3; }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kReturn));
  EXPECT_TRUE(s.Wait([&] { return s.log.Has("combo.edit", MSG_COMBO_SELECT, 3); }));
  EXPECT_EQ(combo->GetEditText(), "25");
}

void Tree(ControlScene& s) {
  auto* tree = As<CDuiTreeCtrl>(s, "tree.a");
  CRect row;
  // A click on a heading closes it, another opens it.
  ASSERT_TRUE(tree->GetNodeRect("jy", row));
  ASSERT_TRUE(s.Click({row.left + 40, Mid(row).y}));
  ASSERT_TRUE(s.Wait([&] { return tree->GetShownNodes().size() == 7; }));
  // (Far enough from the first that the two are no double click.)
  ASSERT_TRUE(s.Click({row.left + 120, Mid(row).y}));
  ASSERT_TRUE(s.Wait([&] { return tree->GetShownNodes().size() == 11; }));
  // A click on an item selects it, a double click is heard.
  ASSERT_TRUE(tree->GetNodeRect("jy.2", row));
  ASSERT_TRUE(s.Click({row.left + 40, Mid(row).y}));
  ASSERT_TRUE(s.Wait([&] { return tree->GetSelectNode() == "jy.2" && s.log.Has("tree.a", MSG_BUTTON_SELECT, 2); }));
  ASSERT_TRUE(tree->GetNodeRect("jy.3", row));
  ASSERT_TRUE(s.hands.DoubleClick(s.dlg, row.left + 40, Mid(row).y));
  ASSERT_TRUE(s.Wait([&] { return s.log.Has("tree.a", MSG_BUTTON_DBLCLK, 3); }));
  // With the focus, Down selects the next item and scrolls to it.
  for (const Stroke& k : {kDown, kDown}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  EXPECT_TRUE(s.Wait([&] { return tree->GetSelectNode() == "cx" && tree->GetTopRow() == 1; }));
  // Left closes the selected heading.
  ASSERT_TRUE(s.hands.Key(s.dlg, {DuiKey::Left, 0, "Left"}));
  EXPECT_TRUE(s.Wait([&] { return tree->GetShownNodes().size() == 6; }));
}

void TreeScrolling(ControlScene& s) {
  auto* tree = As<CDuiTreeCtrl>(s, "tree.a");
  const CPoint mid = s.Centre("tree.a");
  // The last item lies below the control: the wheel, the arrows and the thumb reach it.
  CRect last;
  EXPECT_FALSE(tree->GetNodeRect("cx.5", last));
  ASSERT_TRUE(s.hands.Wheel(s.dlg, mid.x, mid.y, 1));
  ASSERT_TRUE(s.Wait([&] { return tree->GetTopRow() == 3; }));
  const CRect rc = tree->GetRect();
  ASSERT_TRUE(s.Click({rc.right - 7, rc.bottom - 5}));  // the arrow down
  ASSERT_TRUE(s.Wait([&] { return tree->GetTopRow() == 4; }));
  ASSERT_TRUE(s.Click({rc.right - 7, rc.top + 5}));  // the arrow up
  ASSERT_TRUE(s.Wait([&] { return tree->GetTopRow() == 3; }));
  // The thumb dragged to the bottom shows the last item.
  ASSERT_TRUE(s.hands.Drag(s.dlg, rc.right - 7, rc.top + 20 + 3 * 112 / 11, rc.right - 7, rc.bottom + 40));
  ASSERT_TRUE(s.Wait([&] { return tree->GetTopRow() == 6; }));
  ASSERT_TRUE(tree->GetNodeRect("cx.5", last));
  ASSERT_TRUE(s.Click({last.left + 40, Mid(last).y}));
  EXPECT_TRUE(s.Wait([&] { return tree->GetSelectNode() == "cx.5"; }));
}

void GridRows(ControlScene& s) {
  auto* grid = As<CDuiGridCtrl>(s, "grid.a");
  CRect row;
  ASSERT_TRUE(grid->GetRowRect(2, row));
  ASSERT_TRUE(s.Click({row.left + 40, Mid(row).y}));
  ASSERT_TRUE(s.Wait([&] { return grid->GetSelectRow() == 2 && s.log.Has("grid.a", MSG_BUTTON_SELECT, 2); }));
  ASSERT_TRUE(grid->GetRowRect(1, row));
  ASSERT_TRUE(s.hands.DoubleClick(s.dlg, row.left + 40, Mid(row).y));
  ASSERT_TRUE(s.Wait([&] { return s.log.Has("grid.a", MSG_BUTTON_DBLCLK, 1); }));
  // With the focus the arrows move the selection.
  for (const Stroke& k : {kDown, kDown}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  EXPECT_TRUE(s.Wait([&] { return grid->GetSelectRow() == 3; }));
}

void GridScrolling(ControlScene& s) {
  auto* grid = As<CDuiGridCtrl>(s, "grid.a");
  const CPoint mid = s.Centre("grid.a");
  ASSERT_TRUE(s.hands.Wheel(s.dlg, mid.x, mid.y, 1));
  ASSERT_TRUE(s.Wait([&] { return grid->GetTopRow() == 3; }));
  // The columns are wider than the grid: its bottom bar scrolls them.
  const CRect h = grid->GetHScrollRect(), v = grid->GetVScrollRect();
  ASSERT_GT(h.Width(), 0);
  ASSERT_GT(v.Height(), 0);
  ASSERT_TRUE(s.Click({h.right - 7, Mid(h).y}));  // its right arrow
  ASSERT_TRUE(s.Wait([&] { return grid->GetScrollLeft() == 20; }));
  ASSERT_TRUE(s.hands.Drag(s.dlg, h.left + 60, Mid(h).y, h.right + 100, Mid(h).y));
  ASSERT_TRUE(s.Wait([&] { return grid->GetScrollLeft() == 500 - h.Width(); }));
  // The side bar's track below the thumb pages down.
  ASSERT_TRUE(s.Click({Mid(v).x, v.bottom - 20}));
  EXPECT_TRUE(s.Wait([&] { return grid->GetTopRow() == 3 + (v.Height()) / 24; }));
}

void Tabs(ControlScene& s) {
  auto* tabs = As<CDuiTabCtrl>(s, "tab.a");
  CRect second;
  ASSERT_TRUE(tabs->GetItemRect(1, second));
  ASSERT_TRUE(s.Click(Mid(second)));
  ASSERT_TRUE(s.Wait([&] { return tabs->GetSelectItem() == 1; }));
  EXPECT_TRUE(s.Wait([&] { return s.log.Has("tab.a", MSG_BUTTON_SELECT, 1); }));
  EXPECT_TRUE(s.Control("tab.two.text")->IsShownOnScreen());
  EXPECT_FALSE(s.Control("tab.one.text")->IsShownOnScreen());
}

CDlgBase* OpenMenu(ControlScene& s, int row) {
  auto* grid = As<CDuiGridCtrl>(s, "grid.a");
  CRect r;
  if (!grid->GetRowRect(row, r) || !s.hands.RightClick(s.dlg, r.left + 40, Mid(r).y)) return nullptr;
  CDlgBase* menu = nullptr;
  // A person works a menu once it shows.
  s.Wait([&] {
    menu = s.driver.FindDialog("menu_controls");
    return menu && menu->IsWindowVisible() && s.hands.OnScreen(menu);
  });
  return menu;
}

void Menu(ControlScene& s) {
  auto* grid = As<CDuiGridCtrl>(s, "grid.a");
  // A right click selects the row and the program opens its menu there.
  CDlgBase* menu = OpenMenu(s, 3);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(s.log.Has("grid.a", MSG_MOUSE_RUP, 3));
  EXPECT_EQ(grid->GetSelectRow(), 3);
  // The keys pass over the disabled item; Enter chooses.
  for (const Stroke& k : {kDown, kDown, kReturn}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  ASSERT_TRUE(s.Wait([&] { return s.log.Count("item.c", MSG_BUTTON_UP) == 1; }));
  ASSERT_TRUE(s.driver.WaitForDialogGone(menu));
  // By the mouse: the disabled item takes no click, the next item does.
  menu = OpenMenu(s, 1);
  ASSERT_NE(menu, nullptr);
  menu->LayoutControls();
  s.hands.Click(menu, 40, Mid(menu->GetControl("item.b")->GetRect()).y);
  ASSERT_TRUE(s.hands.Click(menu, 40, Mid(menu->GetControl("item.a")->GetRect()).y));
  ASSERT_TRUE(s.Wait([&] { return s.log.Count("item.a", MSG_BUTTON_UP) == 1; }));
  EXPECT_EQ(s.log.Count("item.b", MSG_BUTTON_UP), 0u);
  // Escape takes a menu away without a choice.
  menu = OpenMenu(s, 2);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(s.hands.Key(s.dlg, kEscape));
  EXPECT_TRUE(s.Wait([&] { return !menu->IsWindowVisible(); }));
  EXPECT_EQ(s.result(), -1);
}

void Spin(ControlScene& s) {
  auto* value = As<CDuiEdit>(s, "spin.value");
  const CRect rc = s.Control("spin.a")->GetRect();
  ASSERT_TRUE(s.Click({Mid(rc).x, rc.top + 4}));
  ASSERT_TRUE(s.Wait([&] { return value->GetTitle() == "4"; }));
  ASSERT_TRUE(s.Click({Mid(rc).x, rc.bottom - 4}));
  ASSERT_TRUE(s.Wait([&] { return value->GetTitle() == "3"; }));
  // With the focus the arrows step it.
  for (const Stroke& k : {kUp, kUp}) ASSERT_TRUE(s.hands.Key(s.dlg, k));
  EXPECT_TRUE(s.Wait([&] { return value->GetTitle() == "5" && s.log.Has("spin.a", MSG_SPIN_CHANGE, 5); }));
}

void DateField(ControlScene& s) {
  auto* date = As<CDuiDateTime>(s, "date.a");
  ASSERT_TRUE(s.Click(s.At("date.a", 30, 14)));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("date.a"); }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kSelectAll));
  ASSERT_TRUE(s.hands.Type(s.dlg, "2025-06-07"));
  ASSERT_TRUE(s.Wait([&] { return date->GetTime() == DuiDate{2025, 6, 7}; }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kUp));
  ASSERT_TRUE(s.Wait([&] { return date->GetTime() == DuiDate{2025, 6, 8}; }));
  // The button drops the calendar; a day's click picks it.
  const CRect rc = date->GetRect();
  ASSERT_TRUE(s.Click({rc.right - 6, Mid(rc).y}));
  ASSERT_TRUE(s.Wait([&] { return date->IsDropListOpen() != 0; }));
  CRect day;
  ASSERT_TRUE(date->GetDayRect({2025, 6, 20}, day));
  ASSERT_TRUE(s.Click(Mid(day)));
  EXPECT_TRUE(s.Wait([&] { return date->GetTime() == DuiDate{2025, 6, 20} && !date->IsDropListOpen(); }));
}

void ScrollArea(ControlScene& s) {
  auto* area = As<CDuiScrollArea>(s, "scroll.a");
  const CPoint mid = s.Centre("scroll.a");
  ASSERT_TRUE(s.hands.Wheel(s.dlg, mid.x, mid.y, 1));
  ASSERT_TRUE(s.Wait([&] { return area->GetScrollTop() == CDuiScrollArea::kPixelsPerRow; }));
  const CRect bar = area->GetVScrollRect();
  ASSERT_GT(bar.Height(), 0);
  ASSERT_TRUE(s.Click({Mid(bar).x, bar.bottom - 5}));  // the arrow down
  ASSERT_TRUE(s.Wait([&] { return area->GetScrollTop() == 2 * CDuiScrollArea::kPixelsPerRow; }));
  ASSERT_TRUE(s.hands.Drag(s.dlg, Mid(bar).x, bar.top + 40, Mid(bar).x, bar.bottom + 60));
  ASSERT_TRUE(s.Wait([&] { return area->GetScrollTop() == 600 - area->GetRect().Height(); }));
  // Now the button at the bottom of the page shows and takes clicks.
  ASSERT_TRUE(s.ClickOn("scroll.bottom"));
  EXPECT_TRUE(s.Wait([&] { return s.log.Count("scroll.bottom", MSG_BUTTON_UP) == 1; }));
}

void RichEdit(ControlScene& s) {
  auto* rich = As<CDuiRichEdit>(s, "rich.a");
  ASSERT_TRUE(s.ClickOn("rich.a"));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("rich.a"); }));
  ASSERT_TRUE(s.hands.Type(s.dlg, "close"));
  ASSERT_TRUE(s.hands.Key(s.dlg, kReturn));
  ASSERT_TRUE(s.hands.Key(s.dlg, kTab));  // a tab character, not the next control
  ASSERT_TRUE(s.hands.Type(s.dlg, "vol"));
  ASSERT_TRUE(s.Wait([&] { return rich->GetTitle() == "close\r\n\tvol"; }));
  EXPECT_TRUE(s.Focused("rich.a"));
  EXPECT_TRUE(s.Wait([&] { return s.log.Count("rich.a", MSG_TEXT_CHANGE) >= 1; }));
  // Chinese through the input method, at the caret.
  ASSERT_TRUE(s.hands.Commit(s.dlg, "成交量"));
  ASSERT_TRUE(s.Wait([&] { return rich->GetTitle() == "close\r\n\tvol成交量"; }));
  // Select all, copy, go to the end and paste: the text twice.
  for (const Stroke& k : {kSelectAll, kCopy, Stroke{DuiKey::End, kCtrl, "ctrl+End"}, kPaste})
    ASSERT_TRUE(s.hands.Key(s.dlg, k));
  ASSERT_TRUE(s.Wait([&] { return rich->GetTitle() == "close\r\n\tvol成交量close\r\n\tvol成交量"; }));
  // A long text scrolls by the wheel: the view followed the caret down.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(s.hands.Key(s.dlg, kReturn));
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "\r\n";
  ASSERT_TRUE(s.Wait([&] { return rich->GetTitle() == "close\r\n\tvol成交量close\r\n\tvol成交量" + lines; }));
  const size_t bottom = rich->GetTopLine();
  ASSERT_GT(bottom, 0u);
  const CPoint mid = s.Centre("rich.a");
  ASSERT_TRUE(s.hands.Wheel(s.dlg, mid.x, mid.y, -1));
  ASSERT_TRUE(s.Wait([&] { return rich->GetTopLine() + 3 == bottom; }));
  // Its scroll bar's arrow up, at the top right.
  const CRect rc = s.Control("rich.a")->GetRect();
  ASSERT_TRUE(s.Click({rc.right - 8, rc.top + 6}));
  EXPECT_TRUE(s.Wait([&] { return rich->GetTopLine() + 4 == bottom; }));
}

void WebLink(ControlScene& s) {
  const CRect rc = s.Control("web.a")->GetRect();
  // The page's first line is its link.
  ASSERT_TRUE(s.Click({rc.left + 30, rc.top + 14}));
  EXPECT_TRUE(s.Wait([&] {
    auto links = s.log.OpenedLinks();
    return links.size() == 1 && links[0] == "https://example.com/notice";
  }));
}

void RawInputControl(ControlScene& s) {
  auto* probe = As<ProbeControl>(s, "chart.probe");
  const CPoint p = s.At("chart.probe", 10, 10);
  ASSERT_TRUE(s.Click(p));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("chart.probe") && probe->Saw(Kind::LButtonUp, 0); }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kLetterK));
  ASSERT_TRUE(s.hands.Type(s.dlg, "TE"));
  ASSERT_TRUE(s.hands.Wheel(s.dlg, p.x, p.y, 1));
  ASSERT_TRUE(s.hands.RightClick(s.dlg, p.x, p.y));
  ASSERT_TRUE(s.hands.Move(s.dlg, p.x + 5, p.y + 5));
  ASSERT_TRUE(s.hands.Move(s.dlg, s.Centre("edit.a").x, s.Centre("edit.a").y));
  ASSERT_TRUE(s.Wait([&] {
    return probe->Saw(Kind::KeyDown, 'K') && probe->Saw(Kind::Char, 'T') && probe->Saw(Kind::Char, 'E') &&
           probe->Saw(Kind::Wheel, 1) && probe->Saw(Kind::RButtonUp, 0) && probe->Saw(Kind::MouseLeave, 0);
  }));
  // Typed characters come one at a time, in order; points are the control's own.
  std::string chars;
  for (const auto& in : probe->Inputs()) {
    if (in.kind == Kind::Char) chars += char(in.key);
    if (in.kind == Kind::LButtonDown || in.kind == Kind::Wheel || in.kind == Kind::RButtonUp) {
      EXPECT_EQ(in.x, 10);
      EXPECT_EQ(in.y, 10);
    }
  }
  // (A keyboard's "k" is a character too; the driver's key is not.)
  ASSERT_GE(chars.size(), 2u);
  EXPECT_EQ(chars.substr(chars.size() - 2), "TE");
}

void FocusOrder(ControlScene& s) {
  ASSERT_TRUE(s.ClickOn("edit.a"));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("edit.a"); }));
  // Tab goes on in the order of the layout, Shift+Tab back.
  ASSERT_TRUE(s.hands.Key(s.dlg, kTab));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("combo.drop"); }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kTab));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("combo.edit"); }));
  ASSERT_TRUE(s.hands.Key(s.dlg, kShiftTab));
  ASSERT_TRUE(s.Wait([&] { return s.Focused("combo.drop"); }));
  // Enter presses the default button.
  ASSERT_TRUE(s.hands.Key(s.dlg, kReturn));
  EXPECT_TRUE(s.Wait([&] { return s.log.Count("btn.ok", MSG_BUTTON_UP) == 1; }));
  // Escape closes the window as cancelled.
  ASSERT_TRUE(s.hands.Key(s.dlg, kEscape));
  EXPECT_TRUE(s.Wait([&] { return s.result() == IDCANCEL; }));
}

void ClickThroughAnOpenList(ControlScene& s) {
  auto* combo = As<CDuiComboBox>(s, "combo.drop");
  ASSERT_TRUE(s.ClickOn("combo.drop"));
  ASSERT_TRUE(s.Wait([&] { return combo->IsDropListOpen() != 0; }));
  // One click on the close box closes the list and the window.
  ASSERT_TRUE(s.ClickOn("button.close"));
  EXPECT_TRUE(s.Wait([&] { return s.result() == IDCANCEL; }));
}

}  // namespace

LRESULT EventLog::OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM w, LPARAM) {
  {
    std::lock_guard lk(m_mutex);
    m_msgs.push_back({name, msg, w});
  }
  if (name == "grid.a" && msg == MSG_MOUSE_RUP && int(w) >= 0) {
    // The program's context menu, under the pointer's row.
    auto* grid = dynamic_cast<CDuiGridCtrl*>(m_dlg->GetControl("grid.a"));
    CRect row;
    if (grid == nullptr || !grid->GetRowRect(int(w), row)) return 1;
    const CRect window = m_dlg->GetWindowRect();
    CDuiMenu menu;
    menu.SetParent(grid);
    menu.SetItemDisable("item.b", TRUE);
    if (menu.LoadXmlFile("menu_controls", m_dlg, {window.left + row.left + 40, window.top + row.bottom}))
      menu.ShowWindow(SW_SHOW);
    return 1;
  }
  return 0;
}

size_t EventLog::Count(const std::string& name, UINT msg) {
  std::lock_guard lk(m_mutex);
  size_t n = 0;
  for (const auto& m : m_msgs) n += m.name == name && m.msg == msg;
  return n;
}

bool EventLog::Has(const std::string& name, UINT msg, WPARAM w) {
  std::lock_guard lk(m_mutex);
  for (const auto& m : m_msgs)
    if (m.name == name && m.msg == msg && m.wParam == w) return true;
  return false;
}

void EventLog::Opened(const std::string& url) {
  std::lock_guard lk(m_mutex);
  m_links.push_back(url);
}

std::vector<std::string> EventLog::OpenedLinks() {
  std::lock_guard lk(m_mutex);
  return m_links;
}

CPoint ControlScene::Centre(const std::string& name) const { return Mid(Control(name)->GetRect()); }

CPoint ControlScene::At(const std::string& name, int dx, int dy) const {
  const CRect rc = Control(name)->GetRect();
  return {rc.left + dx, rc.top + dy};
}

bool ControlScene::Focused(const std::string& name) const { return dlg->GetFocusControl().get() == Control(name); }

void PrepareControls(CDlgBase* dlg, EventLog& log) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl("grid.a"));
  for (int r = 0; r < 30; ++r) {
    grid->InsertRow(r);
    grid->SetSubItem(r, 0, "AG" + std::to_string(100 + r));
    grid->SetSubItem(r, 1, "白银");
    grid->SetSubItem(r, 2, std::to_string(5000 + r) + ".00");
    grid->SetSubItem(r, 3, std::to_string(r + 1));
  }
  auto* web = dynamic_cast<CDuiWebView*>(dlg->GetControl("web.a"));
  web->SetHtml(
      "<html><body style=\"margin:4px;font-size:14px\"><a href=\"https://example.com/notice\">查看公告详情</a>"
      "<p>公告正文</p></body></html>");
  web->SetLinkOpener([&log](const std::string& url) { log.Opened(url); });
  dlg->LayoutControls();
}

std::string ControlCaseName(size_t index) {
  std::string name = std::to_string(index) + "_";
  for (char ch : std::string(ControlCases()[index].kind))
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

const std::vector<ControlCase>& ControlCases() {
  static const std::vector<ControlCase> cases = {
      {"button", Button},
      {"check and radio buttons", CheckAndRadio},
      {"edit: typing, editing keys, clipboard, caret by click", Edit},
      {"edit: Chinese through the input method", EditChineseInput},
      {"drop list by the mouse and the wheel", DropListByMouse},
      {"drop list by keys and type-ahead", DropListByKeys},
      {"editable combobox", EditableCombo},
      {"tree: click, double click, keys", Tree},
      {"tree: wheel, arrows, thumb", TreeScrolling},
      {"grid: rows by click, double click, keys", GridRows},
      {"grid: wheel and both scroll bars", GridScrolling},
      {"tabs", Tabs},
      {"context menu by keys and mouse", Menu},
      {"spin", Spin},
      {"date field and calendar", DateField},
      {"scroll area", ScrollArea},
      {"rich edit", RichEdit},
      {"web view link", WebLink},
      {"raw-input control", RawInputControl},
      {"focus order, Enter and Escape", FocusOrder},
      {"a click through an open list", ClickThroughAnOpenList},
  };
  return cases;
}
