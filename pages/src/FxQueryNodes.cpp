// The subscription records, the allotted subscriptions and the placements:
// current lists, or a span of days from the two pickers.
#include "dui/DuiGridCtrl.h"
#include "pages/FxNodes.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {

// Returns the number of rows added, which the FillList methods hand on to Refill.
int InsertCells(CDuiGridCtrl* grid, int row, std::span<const std::string> cells) {
  if (grid == nullptr) return 0;
  InsertGridRow(*grid, row, cells);
  return 1;
}

// Serves the three pages below, each of which supplies its own kGrid and FillList. The row number
// moves on by what FillList returns, so a record that adds no row leaves no gap.
template <class Page>
void Refill(Page& page, const std::vector<stuSlPurchase>& rows) {
  page.RefillGrid(Page::kGrid, [&] {
    int row = 0;
    for (const stuSlPurchase& p : rows) row += page.FillList(p, row);
  });
}

// The current request carries nothing; the history one the two dates of
// the page's pickers "<page>_nw1" and "<page>_nw2".
template <class Send>
void Query(const CNodeBase& page, const std::string& prefix, bool history, Send send) {
  CSlDataStore* store = page.Store();
  if (store == nullptr) return;
  // An unset span asks for the current list, a set one for the days between the two dates.
  std::optional<stuSlDateRange> span;
  if (history) {
    std::string begin, end;
    // When the dates are refused the query ends here and nothing is sent.
    if (!page.ReadDateRange(prefix + "_nw1", prefix + "_nw2", begin, end)) return;
    span = stuSlDateRange{begin, end};
  }
  // The callback chooses the request; its result goes to Sent, so the three queries share one way
  // of handling a failed send.
  page.Sent(send(CSlRequests(*store), span));
}

// Registers the radios and pickers of a query page; the pickers start on
// today, enabled only when the page has no 当前 radio selected.
void InitQueryControls(CNodeBase& page, const std::string& prefix, bool withRadios) {
  if (withRadios) {
    page.AddCtrl(prefix + "_rbtn1");
    page.AddCtrl(prefix + "_rbtn2");
  }
  // A page with radios starts its pickers disabled, one without them starts them enabled.
  for (const char* picker : {"_nw1", "_nw2"}) {
    page.AddCtrl(prefix + picker);
    page.InitDatePicker(prefix + picker, !withRadios);
  }
  // Comes last, as it works on the radio and on both pickers, which must be registered by then.
  if (withRadios) page.EnableHistoryPickers(prefix + "_rbtn1", prefix + "_nw1", prefix + "_nw2");
}
}  // namespace

// A record that carries a name keeps its own name and decimals, with a unit of 1. One without a
// name takes name, decimals and unit from the store; if the store does not know the goods either,
// the row shows an empty name.
stuRowGoods RowGoods(CSlDataStore* store, const stuSlPurchase& p) {
  if (p.ssGoodsName.empty() && store != nullptr)
    if (const auto goods = store->FindGoods(p.ssGoodsCode, 1))
      return {goods->ssGoodsName, goods->iMinDecimal, goods->dbAgreeUnit};
  return {p.ssGoodsName, static_cast<int>(p.iPriceFloatNum), 1};
}

CFxNode3* CFxNode3::GetInstance() {
  static CFxNode3* instance = new CFxNode3();
  return instance;
}

void CFxNode3::InitCtrls() {
  AddCtrl(kGrid);
  InitQueryControls(*this, "Fx_Node3", true);
}

// The name of the radio is not needed: the pickers follow the state of the first radio, whichever
// of the two was clicked.
int CFxNode3::OnRadioChange(const std::string&) {
  EnableHistoryPickers("Fx_Node3_rbtn1", "Fx_Node3_nw1", "Fx_Node3_nw2");
  return 1;
}

void CFxNode3::DoQuery() {
  // The second radio stands for history; while it is not selected the request goes out without
  // dates.
  Query(*this, "Fx_Node3", IsRadioChecked("Fx_Node3_rbtn2"),
        [](CSlRequests requests, const std::optional<stuSlDateRange>& span) {
          return requests.QueryPurchases(span);
        });
}

// The paid amount is the frozen funds plus the charge taken in advance. The allotted value is
// quantity times price times unit: 20 allotted at 5.00 with a unit of 10 show 1000.00.
int CFxNode3::FillList(const stuSlPurchase& p, int row) {
  const stuRowGoods g = RowGoods(m_pStore, p);
  const std::string cells[] = {
      std::to_string(p.iPurchaseId),
      p.ssGoodsCode,
      g.name,
      FormatPrice(p.iIissuePrice, "0", g.decimals),
      FormatPrice(p.dbPurchaseNum, "0", 0),
      FormatPrice(p.iPurchaseFunds + p.iPreIssueServiceCharge, "0", 2),
      FormatPrice(p.dbBallotNum, "0", 0),
      FormatPrice(p.dbBallotNum * p.iIissuePrice * g.unit, "0", 2),
      GetSlOrderStatusText(p.cStatus),
      p.ssPurchaseTime,
  };
  return InsertCells(Ctrl<CDuiGridCtrl>(kGrid), row, cells);
}

void CFxNode3::FillPurchases(const std::vector<stuSlPurchase>& purchases) { Refill(*this, purchases); }

// An id below 1 names no subscription and is dropped before a request is built.
void CFxNode3::CancelPurchase(int64_t purchaseId) {
  if (m_pStore == nullptr || purchaseId <= 0) return;
  Sent(CSlRequests(*m_pStore).CancelPurchase(purchaseId));
}

CFxNode4* CFxNode4::GetInstance() {
  static CFxNode4* instance = new CFxNode4();
  return instance;
}

// The radios are registered here and not through InitQueryControls, which is told there are none;
// the two pickers therefore start enabled.
void CFxNode4::InitCtrls() {
  AddCtrl(kGrid);
  AddCtrl("Fx_Node4_rbtn1");
  AddCtrl("Fx_Node4_rbtn2");
  AddCtrl("Fx_Node4_btn1");
  InitQueryControls(*this, "Fx_Node4", false);
}

// This page passes history as true, so the span is set whenever the callback runs, and the
// callback relies on that when it dereferences it. Changing the flag would break it.
void CFxNode4::DoQuery() {
  Query(*this, "Fx_Node4", true,
        [](CSlRequests requests, const std::optional<stuSlDateRange>& span) {
          return requests.QueryFilledPurchases(*span);
        });
}

int CFxNode4::FillList(const stuSlPurchase& p, int row) {
  const stuRowGoods g = RowGoods(m_pStore, p);
  const std::string cells[] = {
      std::to_string(p.iPurchaseId),
      std::to_string(p.iTradeSn),
      p.ssBusinessTime,
      p.ssGoodsCode,
      g.name,
      FormatPrice(p.dbPurchaseNum, "0", 0),
      FormatPrice(p.dbBallotNum, "0", 0),
      FormatPrice(p.iIissuePrice, "0", g.decimals),
      FormatPrice(p.dbBussinessFunds, "0", 2),
      FormatPrice(p.iIssueServiceCharge, "0", 2),
  };
  return InsertCells(Ctrl<CDuiGridCtrl>(kGrid), row, cells);
}

void CFxNode4::FillPurchases(const std::vector<stuSlPurchase>& purchases) { Refill(*this, purchases); }

CFxNode5* CFxNode5::GetInstance() {
  static CFxNode5* instance = new CFxNode5();
  return instance;
}

void CFxNode5::InitCtrls() {
  AddCtrl(kGrid);
  AddCtrl("Fx_Node5_btn1");
  InitQueryControls(*this, "Fx_Node5", true);
}

// As on CFxNode3, the pickers are set from the state of the first radio and not from the name
// passed in.
int CFxNode5::OnRadioChange(const std::string&) {
  EnableHistoryPickers("Fx_Node5_rbtn1", "Fx_Node5_nw1", "Fx_Node5_nw2");
  return 1;
}

// Sends the two dates when the second radio is selected, otherwise asks for the current
// placements.
void CFxNode5::DoQuery() {
  Query(*this, "Fx_Node5", IsRadioChecked("Fx_Node5_rbtn2"),
        [](CSlRequests requests, const std::optional<stuSlDateRange>& span) {
          return requests.QueryPlacements(span);
        });
}

int CFxNode5::FillList(const stuSlPurchase& p, int row) {
  const stuRowGoods g = RowGoods(m_pStore, p);
  // Type '2' has two states to show: cStatus in column 14 and cPlaceIntentionStatus in column 15.
  // Other types show "---" in column 14 and their cStatus in column 15.
  const bool agreement = p.cPlaceType == '2';
  const std::string cells[] = {
      p.ssGoodsCode,
      g.name,
      std::to_string(p.iPurchaseId),
      GetPlacementKindText(p.cPlaceType),
      GetDirectionText(p.eDirection),
      FormatPrice(p.iIissuePrice, "0", g.decimals),
      FormatPrice(p.dbPurchaseNum, "0", 0),
      FormatPrice(p.dbBallotNum, "0", 0),
      FormatPrice(p.iPurchaseFunds, "0", 2),
      FormatPrice(p.dbBussinessFunds, "0", 2),
      FormatPrice(p.iPreIssueServiceCharge, "0", 2),
      FormatPrice(p.iIssueServiceCharge, "0", 2),
      p.ssPurchaseTime,
      p.ssBusinessTime,
      agreement ? GetPlacementStatusText(p.cStatus) : "---",
      GetPlacementStatusText(agreement ? p.cPlaceIntentionStatus : p.cStatus),
      p.ssRemark,
  };
  return InsertCells(Ctrl<CDuiGridCtrl>(kGrid), row, cells);
}

void CFxNode5::FillPlacements(const std::vector<stuSlPurchase>& placements) { Refill(*this, placements); }
