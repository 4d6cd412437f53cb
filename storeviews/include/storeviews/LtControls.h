// The controls the listing area's fillers write: grids with text cells and
// buttons, texts and combo boxes. The toolkit's controls implement them
// (DuiLtViews.h); tests fake them. Every operation may be called from the
// trade hand-off thread while the user-interface thread works on the same
// control, so implementations guard their own state and never wait for
// another thread.
#pragma once

#include <cstdint>
#include <string>

// A button placed into a grid cell. Exactly one of image (the "img-btn"
// attribute), imageFile or skin is set.
struct stuLtButton {
  std::string name;
  std::string pos;
  std::string image;
  std::string imageFile;
  std::string skin;
  std::string title;
  std::string textColor;  // "crtext", RRGGBB
  std::string tooltip;
  bool disabled = false;
};

class CLtGrid {
 public:
  virtual ~CLtGrid() = default;
  virtual void ClearItems() = 0;
  virtual int GetRowCount() = 0;
  // Inserts a row before row (-1 or past the end appends); its index.
  virtual int InsertRow(int row) = 0;
  virtual void SetSubItem(int row, int column, const std::string& text) = 0;
  virtual void SetSubItemButton(int row, int column, const stuLtButton& button) = 0;
  virtual std::string GetSubItemText(int row, int column) = 0;
  // The grid's own row lock, re-enterable, held while rows are searched.
  virtual void LockRows() = 0;
  virtual void UnlockRows() = 0;
};

class CLtText {
 public:
  virtual ~CLtText() = default;
  virtual void SetText(const std::string& text) = 0;
};

class CLtCombo {
 public:
  virtual ~CLtCombo() = default;
  virtual void ClearItems() = 0;
  virtual void AddItem(const std::string& text, const std::string& value, uint32_t argb) = 0;
  virtual void SetComboValue(const std::string& value) = 0;
};

// One registered control of the main window: whichever of the kinds it is.
class CLtControl {
 public:
  virtual ~CLtControl() = default;
  virtual CLtGrid* AsGrid() { return nullptr; }
  virtual CLtText* AsText() { return nullptr; }
  virtual CLtCombo* AsCombo() { return nullptr; }
};
