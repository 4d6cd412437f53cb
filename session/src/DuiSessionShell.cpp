#include "session/DuiSessionShell.h"

#include "dui/DuiGridCtrl.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"

void CDuiSessionShell::AddMessageBoxTask(unsigned int uID, int message, int wParam, int lParam,
                                         const std::string& actionName, const std::string& controlName,
                                         CDuiHandler* handler) {
  DuiSystem::AddMessageBoxTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                               static_cast<LPARAM>(lParam), controlName, actionName,
                               handler != nullptr ? handler->GetDuiObject() : nullptr);
}

void CDuiSessionShell::AddHistoryTask(unsigned int uID, int message, int wParam, int lParam,
                                      const std::string& actionName, const std::string& controlName,
                                      CDuiHandler* handler) {
  DuiSystem::AddHistoryTask(uID, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                            static_cast<LPARAM>(lParam), controlName, actionName,
                            handler != nullptr ? handler->GetDuiObject() : nullptr);
}

std::string CDuiSessionShell::GetString(const std::string& key) { return DuiSystem::GetString(key); }

std::string CDuiSessionShell::ExpandSkinText(const std::string& text) { return DuiSystem::ExpandStringRefs(text); }

void CDuiOtcGrid::InsertRow(int row, const std::string& rowId) { m_grid->InsertRow(row, rowId); }

bool CDuiOtcGrid::SetButton(int row, int column, const std::string& name, const std::string& image) {
  CControlBase* button = DuiSystem::CreateControlByName("button", nullptr, m_grid);
  if (button == nullptr) return false;
  button->SetName(name);
  button->SetAttribute("pos", "5, 5, -5, 35");
  button->SetAttribute("img-btn", image);
  return m_grid->SetSubItemControl(row, column, button) != 0;
}

void CDuiOtcGrid::SetText(int row, int column, const std::string& text, std::optional<uint32_t> color) {
  Color c{0, 0, 0, 0};
  if (color)
    c = Color::Argb(uint8_t(*color >> 24), uint8_t(*color >> 16), uint8_t(*color >> 8), uint8_t(*color));
  m_grid->SetSubItem(row, column, text, c);
}

void CDuiOtcGrid::Lock() { m_grid->LockRows(); }

void CDuiOtcGrid::Unlock() { m_grid->UnlockRows(); }

void CDataProcess::FillOtcQuoteGrid(CDuiGridCtrl* grid) {
  if (grid == nullptr) return;
  CDuiOtcGrid otc(grid);
  FillOtcQuoteGrid(&otc);
}

void CDataProcess::UpdateQuoteRow(const std::string& code, const std::string& text1, const std::string& text2,
                                  const std::string& text3, int direction, CDuiGridCtrl* grid) {
  if (grid == nullptr) return;
  CDuiOtcGrid otc(grid);
  UpdateQuoteRow(code, text1, text2, text3, direction, &otc);
}
