// "combobox": an editable box ("readonly" 0) or a drop list ("readonly" 1)
// with items of text, value, description and colour. Its open drop-down
// list is drawn by the window over every control, under the box or above it
// when the window has no room below; "drop-count" items show at once
// (8 unless set), each "item-height" pixels high (22 unless set).
#pragma once

#include <algorithm>
#include <chrono>

#include "dui/DuiDropDown.h"
#include "dui/DuiLineField.h"
#include "dui/DuiScrollBar.h"

struct DuiComboItem {
  std::string name;
  std::string value;
  std::string desc;
  Color color = Color::Rgb(0, 0, 0);
};

class CDuiComboBox : public CDuiLineField, public CDuiDropDown {
 public:
  using CDuiLineField::CDuiLineField;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool TakesFocus() const override { return true; }
  void LoadChildNode(const DuiXmlNode& node) override;
  bool IsClickable() const override { return true; }

  int AddItem(const std::string& strName, const std::string& strValue = "",
              const std::string& strDesc = "", Color clrText = Color::Rgb(0, 0, 0));
  void ClearItems();
  int GetItemCount() const;
  bool GetItem(int index, DuiComboItem& out) const;
  // Selects the item with this value and shows its text; a value no item has
  // selects nothing and leaves the text.
  void SetComboValue(const std::string& value);
  std::string GetComboValue() const;
  // Selects by index (-1 = nothing) and shows the item's text.
  void SetSelectItem(int index);
  int GetSelectItem() const;
  // The text in the box, as typed or chosen.
  std::string GetEditText() const;
  BOOL GetReadOnly() const;
  // Redraws the open drop-down list after its items changed.
  void RefreshDropList();
  // Leaves typing mode unless the drop-down list is open.
  void EndEditIfClosed();
  BOOL IsDropListOpen() const override;
  BOOL IsEditing() const;

  void SetTitle(const std::string& title) override;

  // Input. A click on the button (anywhere on a drop list's box) opens and
  // closes the list; the field of an editable box takes the caret. Keys:
  // Up and Down choose the previous or next item (in an open list they move
  // the highlight, which Enter chooses), F4 and Alt+Up/Down open and close
  // the list, Escape closes it; an editable box takes the editing keys.
  // Typed text goes into an editable box; in a drop list it chooses the
  // first item that begins with what was typed (letters typed within a
  // second of each other add up).
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  bool AcceptsText() const override { return true; }
  bool OnTextInput(const std::string& text, std::vector<DuiEvent>& events) override;
  void OnComposition(const std::string& text) override;
  bool OnCopy(bool bCut, std::string& text, std::vector<DuiEvent>& events) override;
  DuiCursor GetCursor(int x, int y) const override;
  // The item the open list highlights (the pointer's or the keys' choice), -1 for none.
  int GetDropHotItem() const;

  // The open drop-down list, in window coordinates as last laid out.
  void OpenDropList() override;
  void CloseDropList() override;
  // Empty while the list is closed.
  CRect GetDropListRect() const override;
  // The row of a shown item; false when the list is closed or the item is scrolled away.
  bool GetDropItemRect(int index, CRect& out) const;
  int GetDropTopItem() const;
  int GetDropVisibleCount() const;
  // The wheel over the list: scrolls by items (positive = down).
  bool ScrollDropList(int nItems) override;
  // The list's scroll bar takes presses on it and drags its thumb.
  bool OnDropListPress(int x, int y) override;
  void OnDropListDrag(int x, int y) override;
  void OnDropListRelease() override;
  void OnDropListHover(int x, int y) override;
  // A click on an item chooses it and closes the list.
  void OnDropListClick(int x, int y, std::vector<DuiEvent>& events) override;
  // Paints the open list; the window calls it after its controls.
  void PaintDropList(gfx::Canvas& canvas) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;
  gfx::RectF TextBox(const CRect& rc) const override;

 private:
  bool ApplySelect(int index, std::vector<DuiEvent>& events);
  // Chooses the item a step away from the current one (or, in an open list,
  // highlights it); false when there is none that way.
  bool Step(int delta, std::vector<DuiEvent>& events);
  // The first item whose text begins with the prefix, ignoring case; -1 for none.
  int FindPrefix(const std::string& prefix) const;
  void SetHot(int index);

  std::vector<DuiComboItem> m_items;
  int m_nSelect = -1;
  bool m_bReadOnly = false;
  bool m_bDropOpen = false;
  bool m_bEditing = false;
  int m_nDropCount = 8;
  int m_nItemHeight = 22;
  int m_nTopItem = 0;
  int m_nHot = -1;
  DuiScrollBar m_dropBar{true};
  std::string m_strTyped;  // the drop list's type-ahead so far
  std::chrono::steady_clock::time_point m_lastTyped;

  struct DropGeometry {
    CRect list;      // frame included
    int visible = 0; // rows that fit
    int top = 0;     // first shown item
    int count = 0;
  };
  // Call with m_mutex held.
  DropGeometry ComputeDropGeometry() const;
};
