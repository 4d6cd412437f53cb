// The listing market ("挂牌"): goods, groups, attributes, addresses, funds,
// the user's orders, counter-offers, contracts and deliveries, bank records,
// the market's listings and the counter-offers on them; the main window's
// listing views and the registry of the open listing dialogs; the fillers
// that hand copies of all of it to them; and the dispatcher of the market's
// answers.
//
// Threads: answers arrive on the trade hand-off thread; lookups, registries
// and refreshes are used from the user-interface thread. Locks, taken only in
// this order (never two of the same rank at once):
//   m_csDialogs  the dialog registry, held while an answer is posted to a dialog;
//   m_csDicker, m_csOrder, m_csTrade, m_csHolder, m_csDelivery, m_csListing,
//   m_csStore    one per map (m_csStore guards the addresses);
//   m_csMarket   the goods, groups, attributes, funds and bank records;
//   m_csViews    the installed views;
// then the views' own locks (the views are called under a map's lock). Lookups return copies, so that a record a
// reader holds is never freed by the next answer. No lock is held while the
// session is called or a request is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CriticalSection.h"
#include "session/FundRecords.h"
#include "session/LtRecords.h"
#include "session/LtViews.h"
#include "session/SendResult.h"

class CDataProcess;
struct stuTradeFrame;

namespace google::protobuf {
class MessageLite;
}

namespace QX::TRADE::OUTSTRUCT_PROTO {
class LTOutOrder;
class LTOutDelivery;
class LTOutGoods;
class LTOutGoodGroup;
class LTOutAttribute;
class LTAddress;
class LTOutListOrder;
class LTGoodsQuote;
class OutUserFund;
class OutUserFundFlow;
class OutInOutFund;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

class CLtDataStore {
 public:
  using CriticalSection = base::CriticalSection;

  // The process-wide store over the process-wide session; never freed.
  static CLtDataStore* GetInstance();
  // Tests build private stores over private sessions.
  explicit CLtDataStore(CDataProcess& session);
  CLtDataStore(const CLtDataStore&) = delete;
  CLtDataStore& operator=(const CLtDataStore&) = delete;

  // --- Views and the dialog registry ---
  // The main window's listing area; null (the default) shows nothing.
  void SetViews(std::shared_ptr<CLtStoreViews> views);
  std::shared_ptr<CLtStoreViews> Views();
  // An open listing dialog under its skin name; nothing for an empty name or
  // null. A later entry replaces an earlier one.
  void RegisterDialog(const std::string& name, CLtDialog* handler);
  // From now on nothing posted to the dialog reaches it; waits for a call
  // into it that is in flight on another thread.
  void UnregisterDialog(const std::string& name);
  // Posts fn to the registered dialog's window; it runs there only while the
  // dialog is still registered. false when none is registered or its window
  // runs no loop.
  bool PostToDialog(const std::string& name, std::function<void(CLtDialog&)> fn);

  // --- Lookups: copies, or nothing ---
  std::optional<stuLtGoods> FindGoods(const std::string& code);
  // Letter case ignored (ASCII letters).
  std::optional<stuLtGoods> FindGoodsByName(const std::string& name);
  std::optional<stuLtGoodsGroup> FindGoodsGroup(int64_t id);
  std::optional<stuLtGoodsGroup> FindGoodsGroupByName(const std::string& name);
  std::optional<stuLtGoodsGroup> FindGoodsGroupByCode(const std::string& code);
  // Empties out, then enters each attribute the goods' list names that the store knows.
  void GetGoodsAttributes(const std::string& code, std::map<std::string, stuLtAttribute>& out);
  // The goods' quality attributes in "dlg_QualityDetail": mode 0 lets the user
  // change the values text, any other mode shows it for reading. The text the
  // dialog leaves (the old one when it was closed or could not open).
  std::string ShowQualityDetail(const std::string& code, const std::string& values, int mode);
  // With fallback, an unknown id gives the address of the smallest id, which
  // becomes the session's default address.
  std::optional<stuLtAddress> FindAddress(int64_t id, bool fallback);
  // side 0 buy listings, 1 sell listings.
  std::optional<stuLtListOrder> FindListingOrder(const std::string& number, int side);
  std::optional<stuLtOrder> FindDickerOffer(int64_t listingNumber, const std::string& offerNumber);
  std::optional<stuLtDelivery> FindDeliveryOrder(const std::string& number);
  // kind 0 current orders, 1 holder details, 2 counter-offer orders.
  std::optional<stuLtOrder> FindOrder(const std::string& number, int kind);
  stuLtUserFund GetFund();
  // The goods groups' names in ascending id order.
  std::vector<std::string> GoodsGroupNames();
  std::optional<stuLtInOutFund> FindInOutFund(int64_t serial);

  // --- Requests ---
  E_SendResult SendTradeHead(int msgId);
  E_SendResult SendTradeRequest(int msgId, const google::protobuf::MessageLite* body);
  // The counter-offers of one listing order (100007).
  void RequestDicker(int64_t listingNumber);
  // Orders, counter-offers, trades, contracts, deliveries, goods quotes, buy
  // listings and addresses, in this order.
  void RequestAccountLists();

  // --- The answer dispatcher: one whole trade frame without error code ---
  void OnTradeMessage(const uint8_t* packet, std::size_t length);

  // --- Update operations of the dispatcher ---
  void ApplyUserFund(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& fund);
  void AddFundFlow(const QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& flow);
  void AddOrder(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& order);                // holds m_csOrder
  void AddCounterOfferOrder(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& order);    // holds m_csOrder
  void AddTrade(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& order);                // holds m_csTrade
  void AddHolderDetail(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& order);         // holds m_csHolder
  void AddDelivery(const QX::TRADE::OUTSTRUCT_PROTO::LTOutDelivery& delivery);       // holds m_csDelivery
  void AddDickerOffer(const QX::TRADE::OUTSTRUCT_PROTO::LTOutOrder& order, int64_t listingNumber);  // m_csDicker
  void AddGoodsGroup(const QX::TRADE::OUTSTRUCT_PROTO::LTOutGoodGroup& group);
  void AddGoods(const QX::TRADE::OUTSTRUCT_PROTO::LTOutGoods& goods);
  void AddAttribute(const QX::TRADE::OUTSTRUCT_PROTO::LTOutAttribute& attribute);
  // store 1 enters or replaces the address, 0 removes it.
  void ApplyAddress(const QX::TRADE::OUTSTRUCT_PROTO::LTAddress& address, int store);
  void AddBuyListing(const QX::TRADE::OUTSTRUCT_PROTO::LTOutListOrder& listing);   // holds m_csListing
  void AddSellListing(const QX::TRADE::OUTSTRUCT_PROTO::LTOutListOrder& listing);  // holds m_csListing
  void AddGoodsQuote(const QX::TRADE::OUTSTRUCT_PROTO::LTGoodsQuote& quote, int index);
  void AddInOutFund(const QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& record, stuLtInOutFund& out);

  // --- Fillers: copies to the views or, posted, to the open dialog (each
  // does nothing when neither is there) ---
  void FillOrderGrid();
  void FillTradeGrid();
  void FillDeliveryGrid();
  void FillCounterOfferGrid();
  void FillListingQuotes(int side);
  void FillAddressList();
  void FillDickerList();
  void FillFundPanel();
  void FillGroupFilter();
  void ClearGrid(const std::string& name);
  // Also restarts the listing rows' numbering.
  void ResetQuoteGrid(const std::string& name);

  // The session this store belongs to.
  CDataProcess& Session() { return m_session; }

 private:
  struct stuRowNames {
    std::string goods;
    std::string group;
  };
  // The goods name of a code and, when asked, its group's name (under m_csMarket).
  std::optional<stuRowNames> RowNames(const std::string& code, bool needGroup);
  std::optional<std::string> GroupName(int64_t id);
  // The group whose own id is id; the caller holds m_csMarket.
  const stuLtGoodsGroup* GroupOf(int64_t id) const;
  // The records whose goods (and group, when needed) the store knows, with their names.
  template <class Record>
  std::vector<stuLtNamedRow<Record>> NamedRows(const std::map<int64_t, Record>& records, bool needGroup);
  // The counter-offers on a listing, in ascending order number.
  std::vector<stuLtOrder> DickerOffers(int64_t listingNumber);
  void FillListingRow(const stuLtListOrder& listing);
  void FillGoodsQuoteRow(int index, const stuLtGoodsQuote& quote);
  void AddGoodsRow(const stuLtGoods& goods);
  void AddFundFlowRow(const stuFundFlow& flow);
  void AddInOutRow(const stuLtInOutFund& record);
  void UpdateInOutRow(const stuLtInOutFund& record);

  void OnOrderAnswer(int id, const stuTradeFrame& frame);
  void OnDickerAnswer(const stuTradeFrame& frame);
  void OnBankAnswer(int id, const stuTradeFrame& frame);
  void OnListingAnswer(const stuTradeFrame& frame);

  CDataProcess& m_session;

  CriticalSection m_csStore;
  CriticalSection m_csMarket;
  CriticalSection m_csDicker;
  CriticalSection m_csOrder;
  CriticalSection m_csTrade;
  CriticalSection m_csHolder;
  CriticalSection m_csDelivery;
  CriticalSection m_csListing;
  CriticalSection m_csViews;
  CriticalSection m_csDialogs;

  stuLtUserFund m_fund;                                      // m_csMarket
  std::map<int64_t, stuLtGoodsGroup> m_mapGoodsGroup;        // m_csMarket
  std::map<uint64_t, stuLtAddress> m_mapAddress;             // m_csStore
  std::map<std::string, stuLtAttribute> m_mapAttribute;      // m_csMarket
  std::map<int64_t, std::map<int64_t, stuLtOrder>> m_mapDicker;  // m_csDicker
  std::map<int64_t, stuLtOrder> m_mapCounterOffer;           // m_csOrder
  std::map<int64_t, stuLtOrder> m_mapOrder;                  // m_csOrder
  std::map<int64_t, stuLtOrder> m_mapTrade;                  // m_csTrade
  std::map<int64_t, stuLtDelivery> m_mapDelivery;            // m_csDelivery
  std::map<int64_t, stuLtOrder> m_mapHolder;                 // m_csHolder
  std::map<std::string, stuLtGoods> m_mapGoods;              // m_csMarket
  std::map<int64_t, stuLtInOutFund> m_mapInOutFund;          // m_csMarket
  std::map<int64_t, stuLtListOrder> m_mapBuyListing;         // m_csListing
  std::map<int64_t, stuLtListOrder> m_mapSellListing;        // m_csListing
  std::shared_ptr<CLtStoreViews> m_pViews;                   // m_csViews
  struct stuDialogEntry;
  std::map<std::string, std::shared_ptr<stuDialogEntry>> m_mapDialog;  // m_csDialogs
};
