/*
 * Fills the main spot window and keeps its quotes, profits, funds and alerts current. Init sets up
 * the grids, the board for clients and the alert list, then shows the funds. After that each
 * changed goods passes through RefreshGoodsQuote, which updates the quote row, the prices, the
 * alerts and the order profits in turn. The closing flag is shared with the order grids and stops
 * the refresh loops early.
 */
#include "shell/spot/SpotMainContent.h"

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "session/DataProcess.h"
#include "shell/spot/FundsPanel.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/QuickOrder.h"
#include "shell/spot/QuoteList.h"
#include "shell/spot/SpotTexts.h"

CSpotMainContent::CSpotMainContent(CDataProcess& session, CDlgBase* dlg, const stuSpotMainConfig& config)
    : m_session(session),
      m_pDlg(dlg),
      m_config(config),
      m_grids(std::make_unique<CSpotOrderGrids>(session, CSpotOrderGrids::FindGrids(dlg, config.client),
                                                config.client, config.showXy)),
      m_warns(config.warnFile) {
  // The grids hold a pointer to this object's flag and a callback that captures this object, so
  // neither may be used after it is gone.
  m_grids->pClosing = &closing;
  m_grids->onFloatingProfit = [this] { RefreshFundsPanel(); };
}

void CSpotMainContent::Init() {
  const stuSpotMainConfig& c = m_config;
  InitOrderGridColumns(m_pDlg, {c.client, c.screenWidth, c.splitX, c.displayCharge, c.showXy, c.showDeferral});
  InitQuoteList(dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("gridctrl_quote")), m_session,
                {c.client, c.screenWidth, c.splitX, c.displayPos, c.quoteGoods});
  // The member window's board area holds the quick-order panel instead.
  if (c.client)
    m_board.Build(m_pDlg->GetControl("bigboarddiv"), m_session,
                  {c.screenWidth, c.splitX, c.displayPos, c.dispBigBoard, c.dispBigBoardCode, c.dispChart});
  // The grid must be set before LoadWarns, which otherwise reads the alerts but shows no rows.
  m_warns.SetGrid(dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("gridctrl_Warn")), c.account);
  m_warns.LoadWarns();
  m_grids->FillGrids();
  RefreshFundsPanel();
}

void CSpotMainContent::RefreshQuotes() {
  if (closing) return;
  auto* list = dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("gridctrl_quote"));
  for (const stuCodeInfo& goods : m_session.GoodsCopies()) {
    // Checked again for each goods, so that closing the window cuts a long list short.
    if (closing) return;
    RefreshGoodsQuote(list, goods);
  }
}

void CSpotMainContent::RefreshQuotes(const std::vector<stuCodeInfo>& rows) {
  if (closing || rows.empty()) return;
  auto* list = dynamic_cast<CDuiGridCtrl*>(m_pDlg->GetControl("gridctrl_quote"));
  for (const stuCodeInfo& goods : rows) {
    if (closing) return;
    RefreshGoodsQuote(list, goods);
  }
}

void CSpotMainContent::RefreshGoodsQuote(CDuiGridCtrl* list, const stuCodeInfo& g) {
  UpdateQuoteListRow(list, g.strCode, g.strSell, g.strBuy, g.strHigh, g.strLow, g.strQuoteTime, g.iTickDir);
  if (m_config.client)
    m_board.UpdateCell(g.strCode, g.strSell, g.strBuy, g.strHigh, g.strLow, g.iTickDir, g.strQuoteTime);
  else
    ShowQuickPrices(m_pDlg, m_session, g.strCode);
  // Alerts match on the goods' name, and the buy price must come before the sell price because
  // CheckWarn reads them in that order.
  CheckPriceWarn(m_warns, m_config.client, 0, g.strName, g.strBuy, g.strSell);
  // Profits are left as they are while the high or low is still "-" or the goods has no quote.
  if (g.strHigh != "-" && g.strLow != "-" && GoodsHasQuote(g))
    m_grids->RefreshGoodsProfit(g.strCode, g.strSell, g.strBuy, g.iTickDir, g.dbAgreeUnit);
}

void CSpotMainContent::RefreshFundsPanel() {
  const stuFundsView view = ComputeFundsView(
      m_session.FundCopy(),
      {m_config.client, m_session.PositionCount(), m_config.fundDisplayMode, m_config.calcRiskMode});
  const auto values = ShowFundsView(m_pDlg, view);
  // Kind 0 is the goods price alert, so the funds figures use 1 to 4; kind 3 checks values[2].
  for (int kind = 1; kind <= 4; ++kind) CheckPriceWarn(m_warns, m_config.client, kind, "", values[size_t(kind - 1)], "");
}
