// What the listing-market store hands to the user interface: copies of its
// records, as the main window's listing area and the open listing dialogs
// show them. The toolkit side implements both interfaces (it knows the grids,
// their cells and buttons); tests fake them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session/FundRecords.h"
#include "session/LtRecords.h"

class CWindowPost;
struct stuHisReport;

// A record of a row with the names it shows: the goods' name and, for the
// grids that show it, its group's name.
template <class Record>
struct stuLtNamedRow {
  Record record;
  std::string goodsName;
  std::string groupName;
};
using stuLtOrderRow = stuLtNamedRow<stuLtOrder>;
using stuLtDeliveryRow = stuLtNamedRow<stuLtDelivery>;
using stuLtListingRow = stuLtNamedRow<stuLtListOrder>;

// The main window's listing area. The store calls it on the trade hand-off
// thread and on the thread of a window that asks for a refresh, while it
// holds the lock of the map it hands over (so that two refills of one grid
// never interleave); an implementation therefore never calls back into the
// store's maps and guards its own state.
class CLtStoreViews {
 public:
  virtual ~CLtStoreViews() = default;
  // Whole lists, in the store's ascending order.
  virtual void FillOrderGrid(const std::vector<stuLtOrderRow>& orders) = 0;
  virtual void FillCounterOfferGrid(const std::vector<stuLtOrderRow>& orders) = 0;
  virtual void FillTradeGrid(const std::vector<stuLtOrderRow>& holders) = 0;
  // userId: the session's user, who is the buyer or the seller of each delivery.
  virtual void FillDeliveryGrid(const std::vector<stuLtDeliveryRow>& deliveries, int64_t userId) = 0;
  // One market listing after the last one shown.
  virtual void FillListingRow(const stuLtListingRow& listing) = 0;
  // The index-th goods quote of an answer; the group name is empty when unknown.
  virtual void FillGoodsQuoteRow(int index, const stuLtGoodsQuote& quote, const std::string& groupName) = 0;
  virtual void AddGoodsRow(const stuLtGoods& goods, const std::string& groupName) = 0;
  virtual void AddFundFlowRow(const stuFundFlow& flow) = 0;
  // A bank record new to the store, and one it knew (its row is rewritten).
  virtual void AddInOutRow(const stuLtInOutFund& record) = 0;
  virtual void UpdateInOutRow(const stuLtInOutFund& record) = 0;
  // displayMode: the session's fund display mode.
  virtual void FillFundPanel(const stuLtUserFund& fund, int displayMode) = 0;
  // The goods groups' names in ascending id order.
  virtual void FillGroupFilter(const std::vector<std::string>& groupNames) = 0;
  virtual void ClearGrid(const std::string& name) = 0;
  // Also restarts the numbering of the listing rows.
  virtual void ResetQuoteGrid(const std::string& name) = 0;
};

// What the detail dialog shows: the listing order, its status, and whether it
// was opened from one of the user's own orders (view mode 2) or the market (1).
struct stuLtShownListing {
  int64_t iOrderSn = 0;
  int eOrderStatus = 0;
  int iViewMode = 1;
};

// An open listing dialog. The store never calls it from another thread: it
// posts each answer, with copies of what it shows, to the dialog's window,
// and the task runs there only while the dialog is still registered.
class CLtDialog {
 public:
  virtual ~CLtDialog() = default;
  // The dialog's thread; null when it runs no loop (nothing reaches it then).
  virtual CWindowPost* Window() = 0;
  // The listing request and delist dialogs: the form gives way to "divOK".
  virtual void ShowRequestDone() {}
  // The new goods application: "新商品申请成功!" and the button enabled again.
  virtual void ShowApplyDone() {}
  // The delivery payment dialog: "divOpr" hidden, "divOK" shown.
  virtual void ShowStepDone() {}
  // The detail dialog's listing; nothing for any other dialog.
  virtual std::optional<stuLtShownListing> ShownListing() { return std::nullopt; }
  // The address manager's list: every stored address, in ascending id order.
  virtual void ShowAddresses(const std::vector<stuLtAddress>&) {}
  // The detail dialog's counter-offers on its listing, in ascending order
  // number; canAccept: whether the owner may accept them now.
  virtual void ShowDickerOffers(const std::vector<stuLtOrder>&, bool /*canAccept*/) {}
  // The customer report window.
  virtual void ShowReport(const stuHisReport&) {}
};
