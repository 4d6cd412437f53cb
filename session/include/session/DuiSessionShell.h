// The session's services over the toolkit: message-box and history tasks for a
// receiver's dialog, skin strings, and the OTC list on a toolkit grid.
#pragma once

#include "session/OtcQuoteGrid.h"
#include "session/ShellServices.h"

class CDuiGridCtrl;

class CDuiSessionShell : public CSessionShell {
 public:
  void AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                         const std::string& controlName, CDuiHandler* handler) override;
  void AddHistoryTask(unsigned int uID, int message, int wParam, int lParam, const std::string& actionName,
                      const std::string& controlName, CDuiHandler* handler) override;
  std::string GetString(const std::string& key) override;
  std::string ExpandSkinText(const std::string& text) override;
};

// A toolkit grid as the OTC list's grid; the buttons come from the control factory.
class CDuiOtcGrid : public COtcGrid {
 public:
  explicit CDuiOtcGrid(CDuiGridCtrl* grid) : m_grid(grid) {}
  void InsertRow(int row, const std::string& rowId) override;
  bool SetButton(int row, int column, const std::string& name, const std::string& image) override;
  void SetText(int row, int column, const std::string& text, std::optional<uint32_t> color) override;
  void Lock() override;
  void Unlock() override;

 private:
  CDuiGridCtrl* m_grid;
};
