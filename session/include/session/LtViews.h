// What the listing-market store needs of the controls it fills and of the
// listing dialogs it updates. The toolkit side implements these; tests fake
// them. Every operation may be called from the trade hand-off thread while
// the user-interface thread works on the same control, so implementations
// guard their own state and never wait for another thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stuHisReport;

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

// What the detail dialog shows: the listing order, its status, and whether it
// was opened from one of the user's own orders (view mode 2) or the market (1).
struct stuLtShownListing {
  int64_t iOrderSn = 0;
  int eOrderStatus = 0;
  int iViewMode = 1;
};

// An open listing dialog, as the store reaches it. The store calls these only
// while the dialog is registered, under the registry's lock, so the handler
// stays alive for the call; they must not wait for the dialog's own thread.
class CLtDialog {
 public:
  virtual ~CLtDialog() = default;
  // The listing request and delist dialogs: the form gives way to "divOK".
  virtual void ShowRequestDone() {}
  // The new goods application: "新商品申请成功!" and the button enabled again.
  virtual void ShowApplyDone() {}
  // The delivery payment dialog: "divOpr" hidden, "divOK" shown.
  virtual void ShowStepDone() {}
  // The detail dialog's listing; nothing for any other dialog.
  virtual std::optional<stuLtShownListing> ShownListing() { return std::nullopt; }
  // A grid of the dialog ("Addr_Info", "Order_HJ"), null when it has none.
  virtual CLtGrid* FindGrid(const std::string&) { return nullptr; }
  // The customer report window.
  virtual void ShowReport(const stuHisReport&) {}
};
