/*
 * Drives an order page with a buy half and a sell half that share one quote box and one last code.
 * The timer refreshes the half whose code box has the focus, and both halves when they hold the
 * same code. A refresh fills in the name and the maximum quantity and then asks the store to push
 * a quote; OnQuote accepts it only for the last code. A click on a quote cell copies its price
 * into the matching half. The last code and the active side are guarded by m_cs.
 */
#include "pages/JyNode3.h"

#include <cmath>

#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

const CJyNode3::Half CJyNode3::kBuy{"Jy_n3_d1_edt1", "Jy_n3_d1_edt2", "Jy_n3_d1_edt3", "Jy_n3_d1_edt4",
                                    "Jy_n3_d1_edt5", 'b'};
const CJyNode3::Half CJyNode3::kSell{"Jy_n3_d3_edt6", "Jy_n3_d3_edt7", "Jy_n3_d3_edt8", "Jy_n3_d3_edt9",
                                     "Jy_n3_d3_edt10", 's'};

CJyNode3* CJyNode3::GetInstance() {
  static CJyNode3* instance = new CJyNode3();
  return instance;
}

void CJyNode3::InitCtrls() {
  for (const Half* h : {&kBuy, &kSell})
    for (const char* name : {h->box, h->name, h->price, h->maximum, h->quantity}) AddCtrl(name);
  for (const auto& cell : m_cells.All()) AddCtrl(cell);
  for (const Half* h : {&kBuy, &kSell}) {
    SetDisabled(h->maximum, true);
    SetDisabled(h->name, true);
  }
}

std::string CJyNode3::GetCurCode() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_strLastCode;
}

// 1 stands for buy and 0 for sell. The value outlives the loss of focus, which OnQuoteClick needs,
// as the click itself may move the focus away.
int CJyNode3::ActiveSide() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_nActiveSide;
}

bool CJyNode3::Focused(const char* box) const {
  if (m_pParentWnd == nullptr) return false;
  const auto focus = m_pParentWnd->GetFocusControl();
  // The test of focus comes first, or a missing control would match a missing focus.
  return focus && focus.get() == Ctrl<CControlBase>(box);
}

void CJyNode3::OnTimerCode(bool windowActive) {
  if (!HasCtrl(kBuy.box) || !HasCtrl(kSell.box)) return;
  for (const Half* h : {&kBuy, &kSell}) {
    if (!Focused(h->box)) continue;
    {
      std::lock_guard<std::mutex> lock(m_cs);
      m_nActiveSide = h->direction == 'b' ? 1 : 0;
    }
    if (windowActive) {
      const std::string typed = GetText(h->box);
      // Compared before RefreshHalf below stores the new code; after that the list would not be
      // rebuilt.
      if (!SameCode(typed, GetCurCode())) RebuildCodeList(h->box, typed);
    } else if (auto* box = Ctrl<CDuiComboBox>(h->box)) {
      box->EndEditIfClosed();
    }
    RefreshHalf(*h);
  }
  // With equal codes the half without focus is refreshed too, so both maxima stay current.
  if (SameCode(GetText(kBuy.box), GetText(kSell.box))) {
    RefreshHalf(kBuy);
    RefreshHalf(kSell);
  }
}

void CJyNode3::SetCodePrice(const std::string& code, const std::string& price) {
  for (const Half* h : {&kBuy, &kSell}) {
    SetText(h->box, code);
    // An empty price leaves the price already in the box alone.
    if (!price.empty()) SetText(h->price, price);
    RefreshHalf(*h);
  }
}

void CJyNode3::RefreshHalf(const Half& half) {
  if (m_pStore == nullptr) return;
  const std::string typed = GetText(half.box);
  const auto goods = m_pStore->FindGoods(typed);
  // Leaves before the code is taken, so the last code and the fields stay as they were.
  if (goods && goods->chGoodType == '2') return;
  const std::string code = goods ? goods->ssGoodsCode : typed;
  const bool changed = TakeNewCode(m_cs, m_strLastCode, code);
  if (!goods) {
    // Clears only on the change to an unknown code; doing so on each tick would wipe what the user
    // is typing.
    if (!changed) return;
    for (const char* edit : {half.name, half.price, half.maximum, half.quantity}) SetText(edit, "");
    ResetQuoteBox(*this, m_cells, kGreyCell);
    return;
  }
  SetText(half.name, goods->ssGoodsName);
  double maximum = 0;
  if (half.direction == 'b') {
    double price = 0;
    const double balance = m_pStore->Fund().iBalance;  // yuan already
    // No funds give a plain 0, whereas a missing price gives a blank, since no maximum can be
    // worked out yet. Otherwise the result is cut to whole units, 12.7 to 12.
    if (balance <= 0.0001) {
      SetText(half.maximum, "0");
    } else if (!ParseTypedNumber(GetText(half.price), price) || price <= 0.0001) {
      SetText(half.maximum, "");
    } else {
      maximum = std::floor(CalcMaxQuantity(&*goods, balance, price));
      SetText(half.maximum, FormatPrice(maximum, "0", 0));
    }
  } else {
    SetText(half.maximum, FormatPrice(std::floor(m_pStore->GetHoldAmount(goods->ssGoodsCode)), "0", 0));
  }
  // The second argument tells the store whether the code is new (1) or merely refreshed (0).
  m_pStore->PushQuoteToOrderPage(code, changed ? 1 : 0);
}

void CJyNode3::OnQuote(const stuSlQuoteRow& row) {
  const std::string last = GetCurCode();
  if (m_pStore == nullptr || !SameCode(row.strCode, last)) return;
  const auto goods = m_pStore->FindGoods(row.strCode);
  if (!goods) return;
  FillQuoteBox(*this, m_cells, row.quote, *goods);
  if (!HasCtrl(kBuy.box) || !HasCtrl(kSell.box) || row.quote.uiLast == 0) return;
  const int d = IsPriceDecimals(goods->iMinDecimal) ? goods->iMinDecimal : 0;
  const std::string price = FormatPrice(TicksToPrice(row.quote.uiLast, d), "0", d);
  // Only an empty price is filled, so a quote never overwrites one that the user has typed.
  for (const Half* h : {&kBuy, &kSell})
    if (SameCode(GetText(h->box), last) && HasCtrl(h->price) && GetText(h->price).empty()) SetText(h->price, price);
}

int CJyNode3::OnQuoteClick(const std::string& cell) {
  if (!HasCtrl(kBuy.box) || !HasCtrl(kSell.box)) return 0;
  std::string text = GetText(cell);
  if (text == kNoQuote || text.empty()) return 0;
  // With the same code in both halves the price suits both; with different codes only the half
  // last in focus takes it.
  if (SameCode(GetText(kBuy.box), GetText(kSell.box))) {
    SetText(kBuy.price, text);
    SetText(kSell.price, text);
  } else {
    SetText(ActiveSide() == 1 ? kBuy.price : kSell.price, text);
  }
  return 0;
}

int CJyNode3::SubmitBuy() {
  bool sent = false;
  return SubmitOrder(kBuy.box, kBuy.price, kBuy.quantity, 'b', sent);
}

int CJyNode3::SubmitSell() {
  bool sent = false;
  return SubmitOrder(kSell.box, kSell.price, kSell.quantity, 's', sent);
}
