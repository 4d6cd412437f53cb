// The spot market's four order grids kept in step with the session's order
// lists: full fills, totals rows, single-order answers and the repricing of a
// goods' positions on every quote.
//
// Every fill works from a copy of the session's spot book and writes under
// this object's own lock, so that fills from different threads do not
// interleave (a quote's repricing takes its copy under that lock; the trade
// road's book comes with its answers); each grid change of more
// than one step, and each read of the row it acts on, holds that grid's row
// lock. The session prices the positions: a position's floating profit is
// computed once per price, rounded to cents, and that one value is what its
// row, the totals row, the record, the session total and the funds bar show.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dui/DuiGridCtrl.h"
#include "session/SpotBook.h"

class CDataProcess;
class CDlgBase;

class CSpotOrderGrids {
 public:
  struct Grids {
    CDuiGridCtrl* position = nullptr;
    CDuiGridCtrl* limit = nullptr;
    CDuiGridCtrl* close = nullptr;
    CDuiGridCtrl* delivery = nullptr;
  };
  // The window's four grids by log-in type; a grid the layout lacks stays null.
  static Grids FindGrids(CDlgBase* dlg, bool client);

  // showXy: "IsShowXy" (the electronic-contract button of client positions).
  CSpotOrderGrids(CDataProcess& session, Grids grids, bool client, int showXy = 0);

  // Called after every repricing of positions (the funds bar refresh).
  std::function<void()> onFloatingProfit;
  // The main window's closing flag; scans stop early once it is set.
  const std::atomic<bool>* pClosing = nullptr;

  // The four grids from a copy of the book taken now, or from the one given.
  void FillGrids();
  void FillGrids(const stuSpotBook& book);

  // kind 1 the position grid, 2 the limit grid.
  void RemoveOrderRow(int kind, int64_t orderNumber);
  // One order of a single-order answer (80006, 80008, 80010, 80034, 80039),
  // from the book that came with it.
  void ApplyOrderAnswer(const stuSpotBook& book, int msgId, int64_t orderNumber);
  // Reprices a goods' positions and pending orders from its price texts.
  void RefreshGoodsProfit(const std::string& code, const std::string& sellText, const std::string& buyText,
                          int direction, double contractUnit);

  // "%.2f" of a profit, never "-0.00".
  static std::string ProfitText(double profit);
  // A copy of the data row showing the order number, read under the grid's
  // row lock (the row commands act on it); nothing when no row shows it.
  static std::optional<GridRowInfo> FindOrderRowCopy(CDuiGridCtrl* grid, int64_t orderNumber);

  const Grids& grids() const { return m_grids; }

 private:
  enum class Target { None, Position, Pending, Closed, Delivered };

  CDuiGridCtrl* GridOf(Target target) const;
  void FillFrom(const stuSpotBook& book, Target target);
  void FillOrderTotals(const stuPositionTotals& totals);
  void FillLimitTotals(const std::vector<stuOrder>& pending);
  void FillCloseTotals(const std::vector<stuOrder>& closed);
  void FillDeliveryTotals(const std::vector<stuOrder>& delivered);
  void AddOrderRow(CDuiGridCtrl* grid, int row, const stuOrder& order, const stuCodeInfo& goods);
  void AddLimitRow(CDuiGridCtrl* grid, int row, const stuOrder& order, const stuCodeInfo& goods);
  void AddCloseRow(CDuiGridCtrl* grid, int row, const stuOrder& order, const stuCodeInfo& goods);
  void AddDeliveryRow(CDuiGridCtrl* grid, int row, const stuOrder& order, const stuCodeInfo& goods);
  using AddRow = void (CSpotOrderGrids::*)(CDuiGridCtrl*, int, const stuOrder&, const stuCodeInfo&);
  // How a grid of the target writes one order's row; null for none.
  static AddRow AddRowOf(Target target);
  void PutButton(CDuiGridCtrl* grid, int row, int column, const char* tag, const std::string& name,
                 const std::string& image);
  // The row of the order number above the totals row, or -1 (row lock held).
  static int FindOrderRow(CDuiGridCtrl* grid, int64_t orderNumber);
  static void DropTotalsRow(CDuiGridCtrl* grid);
  // The grid's data rows are rebuilt from the book's rows (row lock held).
  void Refill(CDuiGridCtrl* grid, const stuSpotBook& book, const std::vector<stuOrder>& rows, AddRow add);
  void WriteAnswerRow(CDuiGridCtrl* grid, Target target, const stuOrder& order, const stuCodeInfo& goods);
  static Target FindOrder(const stuSpotBook& book, int64_t orderNumber, const stuOrder*& order);
  bool Closing() const { return pClosing != nullptr && pClosing->load(); }

  CDataProcess& m_session;
  Grids m_grids;
  // Held from taking a copy of the book to the last grid write from it.
  std::recursive_mutex m_mutex;
  bool m_bClient;
  int m_iShowXy;
  std::string m_strBuy;
  std::string m_strSell;
};
