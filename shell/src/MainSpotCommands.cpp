// The spot area's commands on the main window: the order dialogs' openers,
// the position and pending-order row commands, the quote lists' order
// buttons and the worker's spot actions. Menu items store an action code that the worker runs; buttons and
// double-clicks on rows open their dialog at once.
#include <strings.h>

#include <cstdlib>
#include <mutex>

#include "account/ViewerDialogs.h"
#include "base/Trim.h"
#include "dialogs/OrderDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/MainActionWorker.h"
#include "shell/MainActions.h"
#include "shell/MainHandler.h"
#include "shell/MainQuickOrder.h"
#include "shell/MainSpotArea.h"
#include "shell/MainSpotChart.h"
#include "shell/spot/AccountGrids.h"
#include "shell/spot/OrderGrids.h"
#include "shell/spot/SpotMenus.h"
#include "shell/spot/SpotOrderActions.h"
#include "toolkit/UnsentBox.h"

namespace {

// Position grid cells the row commands read.
enum PositionCell { kPosCode = 0, kPosOrder = 2, kPosDirection = 4, kPosQuantity = 5, kPosHoldPrice = 7,
                    kPosSl = 8, kPosTp = 10 };
// Pending-order grid cells.
enum LimitCell { kLimCode = 0, kLimOrder = 2, kLimQuantity = 5, kLimPrice = 6, kLimSl = 9, kLimTp = 10,
                 kLimKind = 12 };

// A column beyond the row's cells reads as empty text, so a short row needs no check by the
// callers.
std::string Cell(const GridRowInfo& row, size_t column) {
  return column < row.items.size() ? row.items[column].title : std::string();
}

// Empty or non-numeric text gives 0, which OrderRow refuses as no order.
int64_t CellOrder(const GridRowInfo& row, size_t column) { return std::strtoll(Cell(row, column).c_str(), nullptr, 10); }

// A copy of a grid row by index, read under the row lock; nothing for a row the grid lacks.
std::optional<GridRowInfo> RowAt(CDuiGridCtrl* grid, WPARAM index) {
  // The cast turns an index of -1 that was carried in the unsigned WPARAM back into a negative
  // number, which the next line refuses.
  const int row = static_cast<int>(index);
  if (grid == nullptr || row < 0) return std::nullopt;
  // The lock covers both the row count and the read, so the row cannot vanish between the two.
  std::lock_guard lock(grid->RowLock());
  GridRowInfo info;
  if (row >= grid->GetRowCount() || !grid->GetRowInfo(row, info)) return std::nullopt;
  return info;
}

}  // namespace

// Returns a copy, so a caller can open a dialog or send an order without holding m_selMutex.
CMainSpotArea::stuSpotSelection CMainSpotArea::Selection() const {
  std::lock_guard lock(m_selMutex);
  return m_sel;
}

// Gives null for a missing control and for one that is not a grid; RowAt and OrderRow both accept
// that null.
CDuiGridCtrl* CMainSpotArea::Grid(const std::string& name) const {
  return dynamic_cast<CDuiGridCtrl*>(m_main.GetControl(name));
}

CDuiGridCtrl* CMainSpotArea::PositionGrid() {
  return Grid(m_main.IsClientWindow() ? "gridctrl_order" : "gridctrl_memberorder");
}

// Commands keep an order number instead of a row index, so the row is looked up again when the
// command runs and a row that has moved is still found. An order that has left the grid gives
// nothing, and the command ends quietly.
std::optional<GridRowInfo> CMainSpotArea::OrderRow(CDuiGridCtrl* grid, int64_t order) {
  if (grid == nullptr || order == 0) return std::nullopt;
  return CSpotOrderGrids::FindOrderRowCopy(grid, order);
}

// Works on one snapshot of the selection, taken when the action runs and not when the menu was
// clicked. True means the code belongs to the spot area, even if no dialog opened; false means it
// is some other action.
bool CMainSpotArea::RunSpotAction(int code) {
  const stuSpotSelection sel = Selection();
  switch (code) {
    case kActionOrder: OpenSpotOrderDlg(false); return true;
    case kActionLimitOrder: OpenSpotOrderDlg(true); return true;
    case kActionChangeOrder: OpenSelectedChangeOrder(sel.order); return true;
    case kActionCloseOrder: OpenSelectedCloseDlg(sel.order); return true;
    case kActionDelivery: ConfirmDelivery(sel.order); return true;
    case kActionGoodsClose: CloseSelectedGoods(sel.order); return true;
    case kActionCloseAll: CSpotOrderActions(m_session, m_main.m_pDlg).CloseAll(); return true;
    case kActionChangeLimit:
      if (!m_main.ProxyRefused()) OpenSelectedChangeLimit(sel.order);
      return true;
    case kActionNewWarn: OpenNewWarnDlg(); return true;
    case kActionModifyWarn: OpenModifyWarnDlg(); return true;
    case kActionDeleteWarn: DeleteSelectedWarn(); return true;
    default: return false;
  }
}

void CMainSpotArea::OpenSpotOrderDlg(bool limit) {
  if (m_main.ProxyRefused()) return;
  const stuSpotSelection sel = Selection();
  std::string code;
  // Without a preset the quote list's first goods.
  for (const stuCodeInfo& goods : m_session.GoodsCopies())
    if (sel.goods.empty() || strcasecmp(goods.strCode.c_str(), sel.goods.c_str()) == 0) {
      // The match ignores case but the list's own spelling is passed on: a preset "abc" opens the
      // dialog for "ABC".
      code = goods.strCode;
      break;
    }
  // Reached with an empty code when the list is empty or the preset matches nothing. An unmatched
  // preset does not fall back to the first goods.
  if (code.empty()) return;
  if (limit)
    OpenLimitDlg(code, sel.mode, &m_session);
  else
    OpenOrderDlg(code, sel.mode, &m_session);
}

void CMainSpotArea::OpenSelectedCloseDlg(int64_t order) {
  const std::optional<GridRowInfo> row = OrderRow(PositionGrid(), order);
  if (!row) return;
  const std::string code = Cell(*row, kPosCode);
  // The row may name goods the session no longer lists, and then no dialog opens.
  if (!m_session.GoodsCopy(code)) return;
  OpenCloseDlg(code, Cell(*row, kPosOrder), Cell(*row, kPosQuantity), Cell(*row, kPosDirection), &m_session);
}

void CMainSpotArea::OpenSelectedChangeOrder(int64_t order) {
  if (m_main.ProxyRefused()) return;
  const std::optional<GridRowInfo> row = OrderRow(PositionGrid(), order);
  if (!row) return;
  // The fields are filled by position, so this order must follow stuChangeRow: code, order,
  // quantity, the two kPosSl and kPosTp cells, direction and price.
  const stuChangeRow change{Cell(*row, kPosCode),      Cell(*row, kPosOrder), Cell(*row, kPosQuantity),
                            Cell(*row, kPosSl),        Cell(*row, kPosTp),    Cell(*row, kPosDirection),
                            Cell(*row, kPosHoldPrice)};
  if (!m_session.GoodsCopy(change.code)) return;
  OpenChangeOrderDlg(change, &m_session);
}

void CMainSpotArea::OpenSelectedChangeLimit(int64_t order) {
  const std::optional<GridRowInfo> row = OrderRow(Grid("gridctrl_limit"), order);
  if (!row) return;
  // Uses the same structure as a position row, with the pending order's kind in the direction's
  // place and its own price in the hold price's place.
  const stuChangeRow change{Cell(*row, kLimCode), Cell(*row, kLimOrder), Cell(*row, kLimQuantity),
                            Cell(*row, kLimSl),   Cell(*row, kLimTp),    Cell(*row, kLimKind),
                            Cell(*row, kLimPrice)};
  if (!m_session.GoodsCopy(change.code)) return;
  OpenChangeLimitDlg(change, &m_session);
}

// Reads "gridctrl_order" directly instead of going through PositionGrid, and refuses negative
// order numbers as well as zero.
void CMainSpotArea::ConfirmDelivery(int64_t order) {
  if (m_main.ProxyRefused() || order <= 0) return;
  const std::optional<GridRowInfo> row = OrderRow(Grid("gridctrl_order"), order);
  if (!row) return;
  CSpotOrderActions(m_session, m_main.m_pDlg)
      .Deliver(Cell(*row, kPosCode), CellOrder(*row, kPosOrder),
               std::strtod(Cell(*row, kPosQuantity).c_str(), nullptr),
               m_session.SwitchesCopy().iDeliveryCustom != 0);
}

// The selected order only supplies the goods code; the close is then made by goods and not by that
// order number.
void CMainSpotArea::CloseSelectedGoods(int64_t order) {
  const std::optional<GridRowInfo> row = OrderRow(PositionGrid(), order);
  if (row) CSpotOrderActions(m_session, m_main.m_pDlg).CloseByGoods(Cell(*row, kPosCode));
}

// Second half of the pending-order deletion: the menu item and the row button set deleteDue and
// wake the worker, and this call carries the request out.
void CMainSpotArea::RunDeferredDelete() {
  int64_t order;
  {
    std::lock_guard lock(m_selMutex);
    if (!m_sel.deleteDue) return;
    // Cleared under the same lock that tested it, so one request runs once. The lock ends before
    // the deletion starts, so handlers that store a selection need not wait for it.
    m_sel.deleteDue = false;
    order = m_sel.deleteOrder;
  }
  CSpotOrderActions(m_session, m_main.m_pDlg).DeleteLimitOrder(order);
}

LRESULT CMainSpotArea::OnMenuOrder(const stuRouteEvent&) {
  {
    std::lock_guard lock(m_selMutex);
    // The mode must be stored before the action is posted, because OpenSpotOrderDlg reads it from
    // the selection when the action runs. The goods preset stays as it was.
    m_sel.mode = "0";
  }
  return m_main.PostMenuAction(kActionOrder);
}

LRESULT CMainSpotArea::OnMenuLimitOrder(const stuRouteEvent&) {
  {
    std::lock_guard lock(m_selMutex);
    m_sel.mode = "0";
  }
  return m_main.PostMenuAction(kActionLimitOrder);
}

// Opens the dialog directly on the calling thread, unlike the neighbouring items, which post an
// action code.
LRESULT CMainSpotArea::DoMenuOrderChange(const stuRouteEvent&) {
  OpenSelectedChangeOrder(Selection().order);
  return 1;
}

// This item and the four after it store nothing: the action later takes the order from the
// selection that the right-click or the row button left.
LRESULT CMainSpotArea::OnMenuCloseOrder(const stuRouteEvent&) { return m_main.PostMenuAction(kActionCloseOrder); }
LRESULT CMainSpotArea::OnMenuDelivery(const stuRouteEvent&) { return m_main.PostMenuAction(kActionDelivery); }
LRESULT CMainSpotArea::OnMenuGoodsClose(const stuRouteEvent&) { return m_main.PostMenuAction(kActionGoodsClose); }
LRESULT CMainSpotArea::OnMenuCloseAll(const stuRouteEvent&) { return m_main.PostMenuAction(kActionCloseAll); }
LRESULT CMainSpotArea::OnMenuChangeLimit(const stuRouteEvent&) { return m_main.PostMenuAction(kActionChangeLimit); }

LRESULT CMainSpotArea::OnMenuDeleteLimit(const stuRouteEvent&) {
  if (!m_main.IsClientWindow()) return 1;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.deleteDue = true;
    // The order is copied into its own field, so selecting another row before the worker runs does
    // not change which order is deleted.
    m_sel.deleteOrder = m_sel.order;
  }
  m_main.m_worker->Wake();
  return 1;
}

LRESULT CMainSpotArea::OnDeleteLimitButton(const stuRouteEvent& ev) {
  if (!m_main.IsClientWindow()) return 1;
  // The order comes from the button's own name, so the current selection is neither read nor
  // changed.
  const std::optional<int64_t> order = OrderNumberFromName(ev.name, "deletelimit");
  if (!order) return 1;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.deleteDue = true;
    m_sel.deleteOrder = *order;
  }
  m_main.m_worker->Wake();
  return 1;
}

LRESULT CMainSpotArea::OnChangeLimitButton(const stuRouteEvent& ev) {
  if (!m_main.IsClientWindow()) return 1;
  // 11 is the length of "changelimit"; a shorter name is left unhandled.
  if (ev.name.size() < 11) return 0;
  // A name without an order number becomes 0, which finds no row and opens nothing.
  OpenSelectedChangeLimit(OrderNumberFromName(ev.name, "changelimit").value_or(0));
  return 1;
}

LRESULT CMainSpotArea::OnLimitGridDblClk(const stuRouteEvent& ev) {
  if (!m_main.IsClientWindow()) return 1;
  const std::optional<GridRowInfo> row = RowAt(Grid(ev.name), ev.wParam);
  if (row) OpenSelectedChangeLimit(CellOrder(*row, kLimOrder));
  return 1;
}

LRESULT CMainSpotArea::OnPositionGridDblClk(const stuRouteEvent& ev) {
  CDuiGridCtrl* grid = PositionGrid();
  // Only the position grid that belongs to this kind of window opens the close dialog; a
  // double-click from another grid is ignored.
  if (grid == nullptr || grid->GetName() != ev.name) return 1;
  const std::optional<GridRowInfo> row = RowAt(grid, ev.wParam);
  if (!row) return 1;
  const int64_t order = CellOrder(*row, kPosOrder);
  {
    std::lock_guard lock(m_selMutex);
    // Stored so that later commands act on the row just clicked. The lock is released before the
    // dialog opens.
    m_sel.order = order;
  }
  OpenSelectedCloseDlg(order);
  return 1;
}

LRESULT CMainSpotArea::OpenEContractDlg(const stuRouteEvent& ev) {
  // The order number follows a seven-character prefix, so a name of seven characters or fewer
  // holds none.
  if (!m_main.IsClientWindow() || ev.name.size() <= 7) return 1;
  ShowEContractDlg(std::strtoll(ev.name.c_str() + 7, nullptr, 10));
  return 1;
}

// "OTCQLB"/"OTCQLS", a letter ("S" market order, "X" limit order) and the goods code.
LRESULT CMainSpotArea::OtcOrderButton(const std::string& name, bool buy) {
  // Six prefix characters, the kind letter and at least one character of code make eight.
  // "OTCQLBSABC" gives kind "S" and goods "ABC" and, being a buy, mode "2" with the market order
  // dialog.
  if (name.size() <= 7) return 1;
  const char kind = name[6];
  int action = 0;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.goods = name.substr(7);
    if (kind == 'S') {
      // A buy is "2" for a market order but "0" for a limit order, while a sell is "1" in both.
      m_sel.mode = buy ? "2" : "1";
      action = kActionOrder;
    } else if (kind == 'X') {
      m_sel.mode = buy ? "0" : "1";
      action = kActionLimitOrder;
    }
  }
  // Posted after the lock is released. A letter other than "S" or "X" leaves action at 0 and opens
  // nothing.
  if (action != 0) m_main.PostMenuAction(action);
  return 1;
}

LRESULT CMainSpotArea::OnOtcBuyButton(const stuRouteEvent& ev) { return OtcOrderButton(ev.name, true); }
LRESULT CMainSpotArea::OnOtcSellButton(const stuRouteEvent& ev) { return OtcOrderButton(ev.name, false); }

LRESULT CMainSpotArea::OnQuoteOrderButton(const stuRouteEvent& ev) {
  if (ev.name.size() <= 10) return 0;
  // The character at index 10 is the mode and the code starts at 11: a ten-character prefix
  // followed by "1ABC" gives mode "1" and goods "ABC". At exactly eleven characters the code is
  // empty, which substr still allows.
  const std::string code = ev.name.substr(11);
  // Checked before the selection is written, so unknown goods leave the earlier preset alone.
  if (!m_session.GoodsCopy(code)) return 1;
  {
    std::lock_guard lock(m_selMutex);
    m_sel.goods = code;
    m_sel.mode = std::string(1, ev.name[10]);
  }
  m_main.PostMenuAction(kActionOrder);
  return 1;
}

// A selected goods shows in the spot chart when the client's chart is fed.
LRESULT CMainSpotArea::OnQuoteGridSelect(const stuRouteEvent& ev) {
  if (!m_main.IsClientWindow() || m_session.SwitchesCopy().iDispChart == 0) return 0;
  const std::optional<GridRowInfo> row = RowAt(Grid(ev.name), ev.wParam);
  if (!row) return 0;
  // The code is trimmed because the chart looks the goods up by it, and padding in the cell would
  // spoil the match.
  m_main.m_spotChart->ShowSpotChartGoods(std::string(base::Trim(Cell(*row, 1))));
  return 1;
}

LRESULT CMainSpotArea::OnQuoteGridDblClk(const stuRouteEvent& ev) {
  auto* grid = Grid(ev.name);
  const int index = static_cast<int>(ev.wParam);
  std::optional<GridRowInfo> row;
  // A negative index means no row was hit: the preset is cleared and the order action follows, so
  // the dialog takes the first goods. An index the grid lacks ends here with the selection
  // unchanged.
  if (index >= 0) {
    row = RowAt(grid, ev.wParam);
    if (!row) return 0;
  }
  {
    std::lock_guard lock(m_selMutex);
    m_sel.goods = row ? std::string(base::Trim(Cell(*row, 1))) : std::string();
    if (row) m_sel.mode = "0";
  }
  // In a window other than the client's, with iOrderDlg at 0, a row fills the quick-order panel
  // instead of opening the dialog. The "symbol" title is optional; the panel is set either way.
  if (!m_main.IsClientWindow() && m_session.SwitchesCopy().iOrderDlg == 0 && row) {
    if (auto* symbol = dynamic_cast<CControlBaseFont*>(m_main.GetControl("symbol")))
      symbol->SetTitle(std::string(base::Trim(Cell(*row, 2))));
    m_main.m_quickOrder->SelectQuickSymbol(std::string(base::Trim(Cell(*row, 1))));
    return 1;
  }
  m_main.PostMenuAction(kActionOrder);
  return 1;
}

// The leading :: in the call below is needed, since this method's name would otherwise hide the
// free function. The goods flag is passed inverted: iDispGoods 0 becomes 1.
LRESULT CMainSpotArea::OnGridTabSelect(const stuRouteEvent& ev) {
  const int showDelivery = m_session.SwitchesCopy().iDisplayDelivery;
  ::OnGridTabSelect(m_main.m_pDlg, m_session, static_cast<int>(ev.wParam), {m_main.m_config.iDispGoods == 0 ? 1 : 0, showDelivery});
  return 1;
}

LRESULT CMainSpotArea::OnNoticeGridDblClk(const stuRouteEvent& ev) {
  const std::optional<GridRowInfo> row = RowAt(Grid(ev.name), ev.wParam);
  if (!row) return 1;
  // The request's result goes straight to TellUnsent, with the number in the row's first cell
  // naming the notice.
  TellUnsent(m_session.RequestNoticeText(std::atoi(Cell(*row, 0).c_str())), m_main.m_pDlg);
  return 1;
}

LRESULT CMainSpotArea::OnOtcQuoteDblClk(const stuRouteEvent& ev) { return m_main.Later(ev); }
LRESULT CMainSpotArea::OnOtcQuoteSelect(const stuRouteEvent& ev) { return m_main.Later(ev); }
