// The issue market's list answers (custody, subscription, placement,
// delivery and position details) and its action answers with their texts.
#include <string>

#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "session/WireText.h"
#include "session/sl/SlCodeTexts.h"
#include "SlStoreMaps.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

using sl_store::Copy;
using sl_store::Refill;

std::vector<stuSlPurchase> CSlDataStore::PlaceConfirms() { return Copy(m_cs, m_mapPlaceConfirm); }
std::vector<stuSlDelivery> CSlDataStore::Deliveries() { return Copy(m_cs, m_mapDelivery); }
std::vector<stuEntrustApply> CSlDataStore::ListingFees() { return Copy(m_cs, m_mapListingFee); }

// Replaces the whole fund record except dbHoldValue, which RefreshDirtyLists computes from the
// positions. Reading the old value and storing the new record under one lock keeps a value written
// by that refresh from being lost in between. Callers must not hold m_cs.
void CSlDataStore::SetFundFrom(const proto::OutUserFund& msg) {
  stuSlUserFund fund;
  ConvertSlFund(msg, fund);
  std::lock_guard<std::mutex> lock(m_cs);
  fund.dbHoldValue = m_fund.dbHoldValue;
  m_fund = fund;
}

// Files the fund, orders, trades and positions of one order answer and marks the three lists
// dirty; RefreshDirtyLists draws them later. lastOrder and lastTrade keep the caller's values when
// the answer has no rows of that kind, so the caller sets them beforehand.
void CSlDataStore::FileOrderResult(const proto::SLOutNewOrderRes& res, int64_t& lastOrder, int64_t& lastTrade) {
  SetFundFrom(res.outuserfund());
  // One list lock after the other, never nested.
  {
    std::lock_guard<std::mutex> lock(m_csOrder);
    for (const auto& msg : res.sloutorders()) {
      stuSlOrder order;
      ConvertSlOrder(msg, order);
      // This ends as the serial of the last row in message order, not the highest: rows 9 and then
      // 7 leave 7.
      lastOrder = order.iOrdersn;
      m_mapOrder[order.iOrdersn] = std::move(order);
    }
    // Set after the rows are in the map. RefreshDirtyLists clears the flag before it copies, so
    // rows filed during a refresh raise it again and are drawn in the next pass.
    m_bOrderDirty = true;
  }
  {
    std::lock_guard<std::mutex> lock(m_csTrade);
    for (const auto& msg : res.slouttraders()) {
      stuSlTrade trade;
      ConvertSlTrade(msg, trade);
      lastTrade = trade.iTradesn;
      m_mapTrade[trade.iTradesn] = std::move(trade);
    }
    m_bTradeDirty = true;
  }
  {
    std::lock_guard<std::mutex> lock(m_csHoldDetail);
    for (const auto& msg : res.sloutholddetails()) {
      stuSlHoldDetail hold;
      ConvertHoldDetail(msg, hold);
      // Positions have one row per goods code, and a later row for the same code wins. Using the
      // code as key and moving the row in one statement works because std::move is just a cast:
      // the map has copied the key before the assignment empties the row.
      m_mapHoldDetail[hold.szGoodsCode] = std::move(hold);
    }
    m_bHoldDetailDirty = true;
  }
}

// Turns one list answer into a refilled map and a redrawn page list. The result says whether the
// id belongs here, not whether the body parsed, so a damaged answer still returns true.
bool CSlDataStore::OnListAnswer(int32_t msgId, const uint8_t* body, size_t size) {
  auto pages = Pages();
  // The map is captured by reference and copied under its mutex when shown. Without pages nothing
  // is drawn, yet the map has been refilled and can be shown later.
  auto show = [&](ESlList list, const auto& map) {
    if (pages) pages->FillList(list, Copy(m_cs, map));
  };
  // These functions choose the map keys. OnActionAnswer files its rows under the same ids, so an
  // action answer replaces the row that a list answer loaded; changing a key here means changing
  // it there too.
  const auto byPlan = [](const stuEntrustPlan& r) { return r.iPlanId; };
  const auto byApply = [](const stuEntrustApply& r) { return r.iEntrutApplyId; };
  const auto byCode = [](const stuSlGoods& r) { return r.ssGoodsCode; };
  const auto byPurchase = [](const stuSlPurchase& r) { return r.iPurchaseId; };
  const auto byDelivery = [](const stuSlDelivery& r) { return r.iDeliveryID; };
  const auto byHold = [](const stuSlHold& r) { return r.iHoldsn; };
  const auto goods = [](const proto::OutSLGoods& m, stuSlGoods& g) { ConvertSlGoods(m, g); };
  switch (msgId) {
    case 200002: {
      proto::SLOutEntrutPlanRes res;
      // The parse result and the repeated field are arguments of one call, and C++ does not fix
      // which is evaluated first. That does no harm while Refill takes the field by reference,
      // because protobuf hands out a reference to the field inside res and not a copy.
      Refill(m_cs, m_mapEntrustPlan, ParseBody(res, body, size), res.outentrutplan(), ConvertEntrustPlan, byPlan);
      show(ESlList::EntrustPlans, m_mapEntrustPlan);
      return true;
    }
    // The three ids share one map and one page list, so the page shows whatever the latest of
    // these answers left there.
    case 200006: case 200008: case 200010: {
      proto::SLOutEntrutApplyQueryRes res;
      Refill(m_cs, m_mapEntrustApply, ParseBody(res, body, size), res.outentrutapplyorder(), ConvertEntrustApply,
             byApply);
      show(ESlList::EntrustApplies, m_mapEntrustApply);
      return true;
    }
    // The message type is that of the case above, but the rows go to a map of their own, which the
    // payment answer 200012 updates.
    case 200016: {
      proto::SLOutEntrutApplyQueryRes res;
      Refill(m_cs, m_mapListingFee, ParseBody(res, body, size), res.outentrutapplyorder(), ConvertEntrustApply,
             byApply);
      show(ESlList::ListingFees, m_mapListingFee);
      return true;
    }
    case 200020: {
      proto::OutGetLTGoodsGroupRes res;
      Refill(m_cs, m_mapGoodsGroup, ParseBody(res, body, size), res.outslgoodsgroup(), ConvertGoodsGroup,
             [](const stuSlGoodsGroup& r) { return r.iGroupID; });
      // The groups are filed before the three follow-up requests go out. No page list is drawn for
      // the groups themselves.
      for (int id : {200017, 200031, 200023}) SendTradeHead(id);
      return true;
    }
    case 200022: {
      proto::SLOutWareHouseRes res;
      Refill(m_cs, m_mapWareHouse, ParseBody(res, body, size), res.outwarehouse(), ConvertWareHouse,
             [](const stuWareHouse& r) { return r.iWareHouseId; });
      show(ESlList::WareHouses, m_mapWareHouse);
      return true;
    }
    case 200024: case 200032: {
      proto::OutGetLTGoodsRes res;
      // The id picks the map here and the list below, and both choices must agree: 200024 fills
      // m_mapIssueGoods and shows IssueGoods, 200032 fills m_mapEntrustGoods and shows
      // EntrustGoods. The reference avoids refilling a copy.
      auto& map = msgId == 200024 ? m_mapIssueGoods : m_mapEntrustGoods;
      Refill(m_cs, map, ParseBody(res, body, size), res.outslgoods(), goods, byCode);
      show(msgId == 200024 ? ESlList::IssueGoods : ESlList::EntrustGoods, map);
      return true;
    }
    case 200030: case 500006: case 500004: {
      proto::SLOutPurchaseQueryRes res;
      // 500004 has its own map, so a query for traded purchases does not disturb the rows that
      // 200028 updates in m_mapPurchase.
      auto& map = msgId == 500004 ? m_mapTradedPurchase : m_mapPurchase;
      Refill(m_cs, map, ParseBody(res, body, size), res.outpurchaseorder(), ConvertPurchase, byPurchase);
      show(msgId == 500004 ? ESlList::TradedPurchases : ESlList::Purchases, map);
      return true;
    }
    case 200058: case 500002: case 200092: {
      proto::SLOutPlacementQueryRes res;
      // Rows of 200092 wait in m_mapPlaceConfirm until a 200090 answer erases them.
      auto& map = msgId == 200092 ? m_mapPlaceConfirm : m_mapPlacement;
      Refill(m_cs, map, ParseBody(res, body, size), res.outpurchaseorder(), ConvertPurchase, byPurchase);
      show(msgId == 200092 ? ESlList::PlaceConfirms : ESlList::Placements, map);
      return true;
    }
    case 200084: case 500018: {
      proto::SLOutQueryDeliveryRes res;  // the history answer has the same fields
      auto& map = msgId == 500018 ? m_mapHisDelivery : m_mapDelivery;
      Refill(m_cs, map, ParseBody(res, body, size), res.sloutdelivery(), ConvertDelivery, byDelivery);
      show(msgId == 500018 ? ESlList::HisDeliveries : ESlList::Deliveries, map);
      return true;
    }
    case 200088: case 500020: {
      proto::SLOutGetUserHoldRes res;
      auto& map = msgId == 500020 ? m_mapHisHold : m_mapHold;
      Refill(m_cs, map, ParseBody(res, body, size), res.sloutuserholddetails(), ConvertHold, byHold);
      // Holdings go through FillHoldList rather than show, because the current price has to be
      // added from the quote list first.
      FillHoldList(msgId == 500020);
      return true;
    }
    case 500016: {
      proto::SLOutGetUserHoldDetailRes res;
      // The key is the goods code, so the map holds one history row per code.
      Refill(m_cs, m_mapHisHoldDetail, ParseBody(res, body, size), res.sloutholddetails(), ConvertHoldDetail,
             [](const stuSlHoldDetail& r) { return r.szGoodsCode; });
      show(ESlList::HisHoldDetails, m_mapHisHoldDetail);
      return true;
    }
    default:
      return false;
  }
}

// Handles answers to what the user did: it files changed rows, redraws the lists concerned and
// tells the result. As in OnListAnswer, true means the id was recognised, even when the body did
// not parse.
bool CSlDataStore::OnActionAnswer(int32_t msgId, const uint8_t* body, size_t size) {
  auto pages = Pages();
  auto box = [&](const std::string& text) {
    if (pages) pages->ShowBox(text, true);
  };
  auto note = [&](const std::string& text) {
    if (pages) pages->ShowNote(text);
  };
  switch (msgId) {
    case 200004: {
      proto::SLOutEntrutApplyRes res;
      if (ParseBody(res, body, size)) box("托管申请成功,托管单号:" + std::to_string(res.ientrustapplyid()));
      if (pages) pages->ClearForm("CTgNode1");
      return true;
    }
    case 200012: {
      proto::SLOutPayLisingChargeRes res;
      if (ParseBody(res, body, size)) {
        stuEntrustApply apply;
        ConvertEntrustApply(res.storder(), apply);
        {
          // The lock covers just the insertion. It must be gone before ListingFees below, which
          // passes the same mutex to Copy.
          std::lock_guard<std::mutex> lock(m_cs);
          m_mapListingFee[apply.iEntrutApplyId] = apply;
        }
        // Status 55 alone counts as paid. The row is stored in either case, so the list shows the
        // state the server reported.
        box(std::string(apply.eApplyStatus == 55 ? "支付挂牌费成功," : "支付挂牌费失败,") + "托管单号:" +
            std::to_string(apply.iEntrutApplyId));
      }
      if (pages) pages->FillList(ESlList::ListingFees, ListingFees());
      return true;
    }
    case 200026: {
      // This request goes out before the answer is parsed and so does not depend on its outcome.
      SendTradeHead(200044);
      proto::SLOutPurchaseRes res;
      if (ParseBody(res, body, size))
        box("申购申请成功,申购单号:" + std::to_string(res.stpurchaseorder().ipurchaseid()));
      if (pages) pages->ClearForm("CFxNode1");
      return true;
    }
    case 200028: {
      proto::SLOutPurchaseCancelRes res;
      if (ParseBody(res, body, size)) {
        stuSlPurchase purchase;
        ConvertPurchase(res.stpurchaseorder(), purchase);
        // The guard lasts to the end of the if block and is released before Copy gets m_cs below.
        // When parsing fails, the list is redrawn from the rows already stored.
        std::lock_guard<std::mutex> lock(m_cs);
        m_mapPurchase[purchase.iPurchaseId] = purchase;
      }
      if (pages) pages->FillList(ESlList::Purchases, Copy(m_cs, m_mapPurchase));
      return true;
    }
    // Both answers deliver an amount that code elsewhere waits for through m_allowFundsSignal.
    // They differ in message type, and only 200074 brings a URL.
    case 200056: case 200074: {
      CDataProcess* session = m_pComm != nullptr ? m_pComm->Session() : nullptr;
      std::string url;
      bool parsed = false;
      int64_t funds = 0;
      if (msgId == 200056) {
        proto::OutAllowFundsRes res;
        parsed = ParseBody(res, body, size);
        funds = res.iallowoutfunds();
      } else {
        proto::OutQueryZXBankFundsRes res;
        parsed = ParseBody(res, body, size);
        funds = res.ifunds();
        url = WireToText(res.szurl());
      }
      if (!parsed || session == nullptr) return true;
      {
        std::lock_guard<base::CriticalSection> lock(session->m_csData);
        session->m_iAllowFunds = funds;
        session->m_iAllowFundsRecv = 1;
      }
      // Raised after the amount and its received mark are stored and the lock is released, so a
      // woken thread finds both values set and need not wait for m_csData.
      session->m_allowFundsSignal.Raise();
      if (!url.empty()) session->OpenUrl(url);
      return true;
    }
    case 200076: {
      proto::SLOutNewOrderRes res;
      std::string ok, fail;
      std::vector<int64_t> accepted;
      if (ParseBody(res, body, size)) {
        int64_t lastOrder = 0, lastTrade = 0;
        FileOrderResult(res, lastOrder, lastTrade);
        for (const std::string& sn : res.szsuccessserialnumbers()) {
          // The text keeps each serial as sent, while the list of accepted ids takes whole numbers
          // only. Serials "12" and "7x" give the text "12,7x" but just 12 in accepted.
          ok += (ok.empty() ? "" : ",") + sn;
          // Only a serial that is a whole number names a parked order; "" or
          // damage must not read as order 0.
          char* end = nullptr;
          const long long id = std::strtoll(sn.c_str(), &end, 10);
          if (!sn.empty() && end != nullptr && *end == '\0') accepted.push_back(id);
        }
        for (const std::string& sn : res.szfailserialnumbers()) fail += (fail.empty() ? "" : ",") + sn;
      }
      // Only orders the server accepted leave the parked list; the failed ones stay there and are
      // named in the note. After a failed parse the list passed here is empty.
      if (pages) pages->RemovePreOrders(accepted);
      // The fund is redrawn at once, while orders, trades and positions wait for the dirty flags
      // that FileOrderResult set.
      RefreshFundViews();
      if (!ok.empty() && !fail.empty()) note("预埋单号:" + ok + "委托成功，预埋单号:" + fail + "委托失败.");
      else if (!ok.empty()) note("预埋单号:" + ok + "委托成功");
      else if (!fail.empty()) note("预埋单号:" + fail + "委托失败.");
      return true;
    }
    case 200078: case 200080: case 200082: {
      proto::SLOutNewDeliveryRes res;  // the three answers share these fields
      if (ParseBody(res, body, size)) {
        // 200082 leaves the stored fund alone. For the other two, SetFundFrom has to run before
        // the guard below because it takes the same mutex.
        if (msgId != 200082) SetFundFrom(res.outuserfund());
        std::lock_guard<std::mutex> lock(m_cs);
        for (const auto& msg : res.sloutdelivery()) {
          stuSlDelivery delivery;
          ConvertDelivery(msg, delivery);
          m_mapDelivery[delivery.iDeliveryID] = std::move(delivery);
        }
      }
      if (pages) {
        pages->FillList(ESlList::Deliveries, Deliveries());
        // Clearing the form belongs to 200078 alone, and the CJyNode9 query follows the two
        // answers that also updated the fund.
        if (msgId == 200078) pages->ClearForm("CJsNode1");
        if (msgId != 200082) pages->DoQuery("CJyNode9");
      }
      return true;
    }
    case 200090: {
      proto::SLOutConfirmPlaceIntentionRes res;
      std::string text;
      if (ParseBody(res, body, size)) {
        SetFundFrom(res.outuserfund());
        for (const auto& msg : res.outpurchaseorder()) {
          stuSlPurchase p;
          ConvertPurchase(msg, p);
          // Still waiting for this user's side: nothing to report.
          if ((p.eDirection == 's' && p.cStatus == 'A') || (p.eDirection == 'b' && p.cStatus == 'B') ||
              (p.eDirection != 's' && p.eDirection != 'b'))
            continue;
          {
            std::lock_guard<std::mutex> lock(m_cs);
            m_mapPlaceConfirm.erase(p.iPurchaseId);
          }
          text += "单据:" + std::to_string(p.iPurchaseId) + "(" + GetPlacementStatusText(p.cStatus) + ") ";
        }
      }
      if (pages) {
        // Redrawn after the loop, so the list no longer has the rows erased above; after a failed
        // parse it shows the stored rows unchanged.
        pages->FillList(ESlList::PlaceConfirms, PlaceConfirms());
        pages->ClearForm("CFxNode2");
      }
      if (!text.empty()) note(text);
      return true;
    }
    case 200094: {
      proto::OutShortMessageRes res;
      if (ParseBody(res, body, size)) note("短信验证码已发送,请注意查收.");
      return true;
    }
    default:
      return false;
  }
}
