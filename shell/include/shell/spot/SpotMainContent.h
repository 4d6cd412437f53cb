// The spot market's content of the main window in one place: the order
// grids, the quote list and board, the funds bar and the alerts, set up once
// and refreshed together, so that a quote reprices the positions and the one
// floating profit they sum to reaches the totals row, the funds bar and the
// alerts alike. The main window owns one and calls it from its refreshes.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shell/spot/OrderGrids.h"
#include "shell/spot/QuoteBoard.h"
#include "shell/spot/WarnStore.h"

class CDataProcess;
class CDlgBase;
class CDuiGridCtrl;
struct stuCodeInfo;

struct stuSpotMainConfig {
  bool client = true;        // "Type" is "1"
  int screenWidth = 1024;
  int splitX = 0;            // "X"
  int displayPos = 0;        // "DisplayPos"
  int quoteGoods = 1;        // "QuoteGoods"
  int displayCharge = 0;     // "DisplayCharegM"
  int showXy = 0;            // "IsShowXy"
  int showDeferral = 0;      // "ShowYanqiFunds" of the skin
  int dispBigBoard = 0;      // "DispBigBoard"
  int dispBigBoardCode = 0;  // "DispBigBoardCode"
  int dispChart = 0;         // "DispChart"
  int fundDisplayMode = 0;   // "FundDisplayMode"
  int calcRiskMode = 0;      // "CalcRiskMode"
  std::string warnFile;      // "Warn.ini" in the program folder
  std::string account;       // the log-in account the alert rows name
};

class CSpotMainContent {
 public:
  CSpotMainContent(CDataProcess& session, CDlgBase* dlg, const stuSpotMainConfig& config);

  // Columns, quote list, board, the four grids, the funds bar and the alerts.
  void Init();
  // Every goods into the quote list and board (or the quick-order prices),
  // then the repricing of quoted goods.
  void RefreshQuotes();
  // The same for the goods a burst of quotes changed, from the copies of
  // their rows; the rows and cells of the others stay as they are. The
  // session reprices the positions.
  void RefreshQuotes(const std::vector<stuCodeInfo>& rows);
  // The funds bar from the session's account, and the account alerts.
  void RefreshFundsPanel();

  CSpotOrderGrids& Grids() { return *m_grids; }
  CQuoteBoard& Board() { return m_board; }
  CWarnStore& Warns() { return m_warns; }
  // Set when the window closes; refreshes stop early.
  std::atomic<bool> closing{false};

 private:
  // One goods' row, board cell or quick prices, alerts and repricing. Every
  // cell written damages only itself, so nothing repaints a whole control.
  void RefreshGoodsQuote(CDuiGridCtrl* list, const stuCodeInfo& goods);

  CDataProcess& m_session;
  CDlgBase* m_pDlg;
  stuSpotMainConfig m_config;
  std::unique_ptr<CSpotOrderGrids> m_grids;
  CQuoteBoard m_board;
  CWarnStore m_warns;
};
