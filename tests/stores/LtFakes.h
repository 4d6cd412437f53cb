// Fake controls and dialogs of the listing store: grids that keep their cells
// and buttons, texts, combo boxes, and a dialog that records the calls.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/LtViews.h"
#include "session/WindowPost.h"
#include "storeviews/LtControls.h"
#include "storeviews/LtGridFillers.h"

// Keeps rows in memory behind one mutex. It is recursive because a caller may hold LockRows over a
// whole refill while each call inside it locks again on the same thread.
class FakeGrid : public CLtControl, public CLtGrid {
 public:
  struct Row {
    std::map<int, std::string> texts;
    std::map<int, std::vector<stuLtButton>> buttons;
  };
  CLtGrid* AsGrid() override { return this; }
  void ClearItems() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_rows.clear();
  }
  int GetRowCount() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_rows.size());
  }
  // A negative or too large row appends, and the index really used is returned: with three rows,
  // -1 gives 3, while 0 puts the new row on top.
  int InsertRow(int row) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row < 0 || row > static_cast<int>(m_rows.size())) row = static_cast<int>(m_rows.size());
    m_rows.insert(m_rows.begin() + row, Row());
    return row;
  }
  // Writing to a missing row is ignored and creates nothing, so a row has to be inserted first.
  void SetSubItem(int row, int column, const std::string& text) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row >= 0 && row < static_cast<int>(m_rows.size())) m_rows[row].texts[column] = text;
  }
  // Buttons add up in a cell, unlike texts, which are overwritten; they go when the rows are
  // cleared.
  void SetSubItemButton(int row, int column, const stuLtButton& button) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row >= 0 && row < static_cast<int>(m_rows.size())) m_rows[row].buttons[column].push_back(button);
  }
  std::string GetSubItemText(int row, int column) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return "";
    auto it = m_rows[row].texts.find(column);
    return it == m_rows[row].texts.end() ? "" : it->second;
  }
  // Holds the mutex until UnlockRows, which must follow on the same thread; other threads wait
  // meanwhile.
  void LockRows() override { m_mutex.lock(); }
  void UnlockRows() override { m_mutex.unlock(); }

  // Returns a copy, so a test can walk the rows without the lock while another thread refills the
  // grid.
  std::vector<Row> Rows() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_rows;
  }
  // The texts of one column from the top.
  std::vector<std::string> Column(int column) {
    std::vector<std::string> out;
    // A cell that was never written yields an empty text; the entry this creates is in the copy,
    // not in the grid.
    for (auto& row : Rows()) out.push_back(row.texts[column]);
    return out;
  }
  // The first button of a cell.
  std::optional<stuLtButton> Button(int row, int column) {
    // One copy serves both the range check and the read, so the row cannot vanish in between.
    auto rows = Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].buttons[column].empty()) return std::nullopt;
    return rows[row].buttons[column].front();
  }

 private:
  std::recursive_mutex m_mutex;
  std::vector<Row> m_rows;
};

class FakeText : public CLtControl, public CLtText {
 public:
  CLtText* AsText() override { return this; }
  void SetText(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text = text;
  }
  std::string Text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }

 private:
  std::mutex m_mutex;
  std::string m_text;
};

class FakeCombo : public CLtControl, public CLtCombo {
 public:
  struct Item {
    std::string text, value;
    uint32_t argb;
  };
  CLtCombo* AsCombo() override { return this; }
  void ClearItems() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    items.clear();
  }
  void AddItem(const std::string& text, const std::string& value, uint32_t argb) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    items.push_back({text, value, argb});
  }
  // Accepted even if no item has this value. Clearing the items leaves it set, and it stays empty
  // until the first call.
  void SetComboValue(const std::string& v) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    value = v;
  }
  // The lock covers the calls above; tests read the items directly, so filling has to be over by
  // then.
  std::mutex m_mutex;
  std::vector<Item> items;
  std::optional<std::string> value;
};

// A window whose posted tasks run at once, on the poster's thread.
class InlinePost : public CWindowPost {
 public:
  // The task has finished when this returns, and any lock the poster holds is still held while it
  // runs.
  bool Post(std::function<void()> task) override {
    task();
    return true;
  }
};

class FakeDialog : public CLtGridDialog {
 public:
  CWindowPost* Window() override { return &window; }
  InlinePost window;
  // Atomic because a dispatching thread may raise them while the test thread reads them.
  std::atomic<int> requestDone{0}, applyDone{0}, stepDone{0}, reports{0};
  std::optional<stuLtShownListing> shown;
  // The grids are not owned and must outlive the dialog's use. The map has no lock, so fill it
  // before registering the dialog.
  std::map<std::string, FakeGrid*> grids;

  void ShowRequestDone() override { ++requestDone; }
  void ShowApplyDone() override { ++applyDone; }
  void ShowStepDone() override { ++stepDone; }
  std::optional<stuLtShownListing> ShownListing() override { return shown; }
  // An unknown name gives null, as for a dialog without that grid.
  CLtGrid* FindGrid(const std::string& name) override {
    auto it = grids.find(name);
    return it == grids.end() ? nullptr : it->second;
  }
  void ShowReport(const stuHisReport&) override { ++reports; }
};
