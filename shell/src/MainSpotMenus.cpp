// The main window's popup menus: the right-click menus of the spot grids,
// the quote board and the alert grid, the row buttons' menu and the three
// title-bar menus. Each click leaves its selection for the commands the
// menu's items start and shows the menu the rules name.
#include <cstdlib>
#include <mutex>

#include "dui/DlgBase.h"
#include "dui/DuiMenu.h"
#include "session/DataProcess.h"
#include "session/MarketStores.h"
#include "shell/MainHandler.h"
#include "shell/MainSpotArea.h"
#include "shell/spot/SpotMenus.h"

namespace {

// The key cell of a right-clicked row: the order number of the order grids,
// the goods code of the quote list; nothing for a row the grid lacks.
std::optional<std::string> RowKey(CControlBase* control, int row) {
  auto* grid = dynamic_cast<CDuiGridCtrl*>(control);
  if (grid == nullptr || row < 0) return std::nullopt;
  const int column = grid->GetName() == "gridctrl_quote" ? 1 : 2;
  std::lock_guard lock(grid->RowLock());
  if (row >= grid->GetRowCount()) return std::nullopt;
  return grid->GetSubItemText(row, column);
}

}  // namespace

CPoint CMainSpotArea::BelowRow(CControlBase* control, int row) {
  const CRect window = m_main.m_pDlg->GetWindowRect(), rc = control->GetRect();
  auto* grid = dynamic_cast<CDuiGridCtrl*>(control);
  if (grid == nullptr || row < 0) return {window.left + rc.left + 40, window.top + rc.top + 40};
  const int shown = row - grid->GetTopRow() + 1;
  return {window.left + rc.left + 40, window.top + rc.top + (shown + 1) * grid->GetRowHeight()};
}

CPoint CMainSpotArea::BelowControl(CControlBase* control) {
  const CRect window = m_main.m_pDlg->GetWindowRect(), rc = control->GetRect();
  return {window.left + rc.left, window.top + rc.bottom};
}

void CMainSpotArea::ShowPopupMenu(const std::string& layout, CControlBase* owner, CPoint at,
                                    const std::vector<std::string>& disabled) {
  if (owner == nullptr || m_main.m_pDlg == nullptr) return;
  CDuiMenu menu;
  menu.SetParent(owner);
  for (const std::string& item : disabled) menu.SetItemDisable(item, TRUE);
  if (menu.LoadXmlFile(layout, m_main.m_pDlg, at)) menu.ShowWindow(SW_SHOW);
}

LRESULT CMainSpotArea::OnSpotContextMenu(const stuRouteEvent& ev) {
  CControlBase* control = m_main.GetControl(ev.name);
  // Without the grid or the board nothing is shown.
  if (control == nullptr && ev.name.rfind("BJP", 0) != 0) return 1;
  const int row = static_cast<int>(ev.wParam);
  const std::optional<std::string> key = RowKey(control, row);
  const std::optional<stuContextMenu> menu = ContextMenuFor(ev.name, m_main.IsClientWindow(), row, key);
  // A row index the grid does not have ends the command unhandled.
  if (!menu) return m_main.IsClientWindow() && row >= 0 && dynamic_cast<CDuiGridCtrl*>(control) != nullptr && !key ? 0 : 1;
  {
    std::lock_guard lock(m_selMutex);
    if (menu->selectedOrder) m_sel.order = *menu->selectedOrder;
    if (menu->goodsPreset) m_sel.goods = *menu->goodsPreset;
  }
  CControlBase* owner = m_main.GetControl(menu->owner);
  if (owner == nullptr) return 1;
  ShowPopupMenu(menu->layout, owner, BelowRow(control != nullptr ? control : owner, row));
  return 1;
}

LRESULT CMainSpotArea::OnPositionGridMenu(const stuRouteEvent& ev) { return OnSpotContextMenu(ev); }
LRESULT CMainSpotArea::OnLimitGridMenu(const stuRouteEvent& ev) { return OnSpotContextMenu(ev); }
LRESULT CMainSpotArea::OnQuoteGridMenu(const stuRouteEvent& ev) { return OnSpotContextMenu(ev); }
LRESULT CMainSpotArea::OnBoardMenu(const stuRouteEvent& ev) { return OnSpotContextMenu(ev); }
LRESULT CMainSpotArea::OnBoardCellMenu(const stuRouteEvent& ev) { return OnSpotContextMenu(ev); }

LRESULT CMainSpotArea::OnOrderChildButton(const stuRouteEvent& ev) {
  if (!m_main.IsClientWindow()) return 1;
  const std::optional<int64_t> order = OrderNumberFromName(ev.name, "orderchild");
  if (!order) return 0;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.order = *order;
  }
  // A button inside a grid cell may not be in the window's name map: the grid stands in.
  CControlBase* anchor = m_main.GetControl(ev.name);
  if (anchor == nullptr) anchor = PositionGrid();
  if (anchor != nullptr) ShowPopupMenu("menu_orderchild", anchor, BelowControl(anchor));
  return 1;
}

LRESULT CMainSpotArea::OnTopMenu(const stuRouteEvent& ev) {
  CMarketStores* stores = m_session.Stores();
  const bool quoteOnly = stores != nullptr && stores->IsQuoteMode();
  const char accountKind = static_cast<char>(m_session.UserCopy().iMoneyPower);
  const std::optional<stuTopMenu> menu = TopMenuFor(ev.name, m_main.m_iCurMarket, quoteOnly, accountKind);
  CControlBase* button = m_main.GetControl(ev.name);
  if (!menu || button == nullptr) return 1;
  ShowPopupMenu(menu->layout, button, BelowControl(button), menu->disabled);
  return 1;
}
