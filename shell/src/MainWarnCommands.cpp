// The alert grid's menu and its commands: a new alert, and changing,
// deleting or switching on and off the alert the user right-clicked. The
// row and its alert number are taken together when the menu opens, so a
// refill of the grid before the command runs cannot point it at another alert.
#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/MainSpotArea.h"
#include "shell/spot/DuiWarnSetDlg.h"
#include "shell/spot/SpotMainContent.h"
#include "shell/spot/SpotMenus.h"

LRESULT CMainSpotArea::OnWarnGridMenu(const stuRouteEvent& ev) {
  auto* grid = Grid("gridctrl_Warn");
  if (grid == nullptr || m_main.m_pDlg == nullptr) return 1;
  int row = static_cast<int>(ev.wParam), number = -1;
  {
    std::lock_guard rows(grid->RowLock());
    if (row >= 0 && row < grid->GetRowCount())
      number = std::atoi(grid->GetSubItemText(row, 0).c_str());
    else
      row = -1;
  }
  const auto menu = ContextMenuFor("gridctrl_Warn", m_main.IsClientWindow(), row, std::nullopt);
  if (!menu) return 1;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.warnRow = menu->warnRow.value_or(-1);
    m_sel.warnNumber = number;
  }
  const CRect window = m_main.m_pDlg->GetWindowRect();
  ShowPopupMenu(menu->layout, grid,
                {window.left + static_cast<int16_t>(ev.lParam & 0xffff),
                 window.top + static_cast<int16_t>((ev.lParam >> 16) & 0xffff)});
  return 1;
}

LRESULT CMainSpotArea::OnMenuNewWarn(const stuRouteEvent&) { return m_main.PostMenuAction(kActionNewWarn); }
LRESULT CMainSpotArea::OnMenuModifyWarn(const stuRouteEvent&) { return m_main.PostMenuAction(kActionModifyWarn); }
LRESULT CMainSpotArea::OnMenuDeleteWarn(const stuRouteEvent&) { return m_main.PostMenuAction(kActionDeleteWarn); }

LRESULT CMainSpotArea::OnMenuToggleWarn(const stuRouteEvent&) {
  const stuSpotSelection sel = Selection();
  if (m_spot && sel.warnNumber >= 0) m_spot->Warns().ToggleWarnOpen(sel.warnNumber, sel.warnRow);
  return 1;
}

void CMainSpotArea::OpenNewWarnDlg() {
  if (m_spot) ShowWarnSetDlg(m_spot->Warns(), m_session);
}

void CMainSpotArea::OpenModifyWarnDlg() {
  const stuSpotSelection sel = Selection();
  if (m_spot && sel.warnNumber >= 0) ShowWarnSetDlg(m_spot->Warns(), m_session, sel.warnRow, sel.warnNumber);
}

void CMainSpotArea::DeleteSelectedWarn() {
  const stuSpotSelection sel = Selection();
  if (!m_spot || sel.warnNumber < 0) return;
  if (DuiSystem::MessageBox(m_main.m_pDlg, "确认要删除选中的预警吗？", "删除预警", MB_YESNO, 370, 200) == IDYES)
    m_spot->Warns().DeleteWarn(sel.warnNumber, sel.warnRow);
}
