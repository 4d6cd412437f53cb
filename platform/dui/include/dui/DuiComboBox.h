// "combobox": an editable box ("readonly" 0) or a drop list ("readonly" 1)
// with items of text, value, description and colour. Its open drop-down
// list is drawn by the window over every control, under the box or above it
// when the window has no room below; "drop-count" items show at once
// (8 unless set), each "item-height" pixels high (22 unless set).
#pragma once

#include <algorithm>

#include "dui/ControlBase.h"
#include "dui/DuiDropDown.h"

struct DuiComboItem {
  std::string name;
  std::string value;
  std::string desc;
  Color color = Color::Rgb(0, 0, 0);
};

class CDuiComboBox : public CControlBaseFont, public CDuiDropDown {
 public:
  using CControlBaseFont::CControlBaseFont;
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

  // Platform side: opening the list, choosing an item, typing.
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  bool ApplySelect(int index, std::vector<DuiEvent>& events);
  bool ApplyTyping(const std::string& text, bool bReplace);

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
  // A click in the list: an item selects and closes, the scroll bar pages.
  void OnDropListClick(int x, int y, std::vector<DuiEvent>& events) override;
  // Paints the open list; the window calls it after its controls.
  void PaintDropList(gfx::Canvas& canvas) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  std::vector<DuiComboItem> m_items;
  int m_nSelect = -1;
  bool m_bReadOnly = false;
  bool m_bDropOpen = false;
  bool m_bEditing = false;
  int m_nDropCount = 8;
  int m_nItemHeight = 22;
  int m_nTopItem = 0;

  struct DropGeometry {
    CRect list;      // frame included
    int visible = 0; // rows that fit
    int top = 0;     // first shown item
    int count = 0;
  };
  // Call with m_mutex held.
  DropGeometry ComputeDropGeometry() const;
};
