/*
 * Drives an order entry form: it turns a typed or clicked goods code into name, maximum quantity,
 * quote box, price and quantity, and hands the texts to SubmitOrder. OnTimerCode polls the code
 * box, RefreshForm asks the store for a quote push, and OnQuote fills the cells when a row matches
 * the box. Price mode 0 ties the price edit to the counter cell; the other mode leaves it to
 * typing and clicks. The last code and the price mode are shared under m_cs, and InitCtrls
 * registers the controls that the other methods look up by name.
 */
#include "pages/JyOrderNode.h"

#include <cmath>

#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

namespace {
const double kQtyParts[4] = {1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5};
}  // namespace

CJyOrderNode::CJyOrderNode(int page, char direction)
    : m_nPage(page), m_chDirection(direction), m_cells(OrderPageQuoteCells(page)) {}

CJyNode1* CJyNode1::GetInstance() {
  static CJyNode1* instance = new CJyNode1();
  return instance;
}

CJyNode2* CJyNode2::GetInstance() {
  static CJyNode2* instance = new CJyNode2();
  return instance;
}

std::string CJyOrderNode::Name(const char* suffix) const {
  return "Jy_n" + std::to_string(m_nPage) + "_" + suffix;
}

void CJyOrderNode::InitCtrls() {
  for (const char* s : {"d1_edt1", "d1_edt2", "d1_edt3", "d1_edt4", "d1_edt5", "d3_lst"}) AddCtrl(Name(s));
  for (const auto& cell : m_cells.All()) AddCtrl(cell);
  for (const char* s : {"d1_rbtn1", "d1_rbtn2", "d1_rbtn3", "d1_rbtn4", "d1_rbtn5", "d1_rbtn6"}) AddCtrl(Name(s));
  SetDisabled(MaxEdit(), true);
  SetDisabled(NameEdit(), true);
}

std::string CJyOrderNode::GetCurCode() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_strLastCode;
}

int CJyOrderNode::GetPriceMode() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_nPriceMode;
}

void CJyOrderNode::OnTimerCode(bool windowActive) {
  TypeAhead(CodeBox(), GetCurCode(), windowActive);
  RefreshForm("");
}

void CJyOrderNode::ShowMaximum(const stuSlGoods& goods) {
  // Without a price edit the price stays -1, so a buy form leaves the maximum blank; unreadable
  // text counts as 0 and ends the same way.
  double price = -1;
  if (HasCtrl(PriceEdit()) && !ParseTypedNumber(GetText(PriceEdit()), price)) price = 0;
  double maximum = 0;
  if (m_chDirection == 'b') {
    // The store keeps the balance in yuan already.
    const double balance = m_pStore->Fund().iBalance;
    // The balance is tested first: without funds a buy shows 0 even when no price is typed. The
    // price test after it keeps a zero price out of CalcMaxQuantity.
    if (balance <= 0.0001) {
      SetText(MaxEdit(), "0");
      return;
    }
    if (price <= 0.0001) {
      SetText(MaxEdit(), "");
      return;
    }
    maximum = std::floor(CalcMaxQuantity(&goods, balance, price));
  } else {
    maximum = std::floor(m_pStore->GetHoldAmount(goods.ssGoodsCode));
  }
  SetText(MaxEdit(), FormatPrice(maximum, "0", 0));
}

void CJyOrderNode::RefreshForm(const std::string& codeArg) {
  if (m_pStore == nullptr) return;
  const std::string typed = codeArg.empty() ? GetText(CodeBox()) : codeArg;
  const auto goods = m_pStore->FindGoods(typed);
  if (goods && goods->chGoodType == '2') return;
  // A known goods goes on under its own spelling, which the quote list and
  // the subscription use.
  const std::string code = goods ? goods->ssGoodsCode : typed;
  // True once per code change. Later calls with the same code still refresh the maximum, but leave
  // the quantity radios as the user set them.
  const bool changed = TakeNewCode(m_cs, m_strLastCode, code);
  if (goods) {
    if (auto* box = Ctrl<CDuiComboBox>(CodeBox()); box && !SameCode(box->GetEditText(), code)) box->SetTitle(code);
    SetText(NameEdit(), goods->ssGoodsName);
    ShowMaximum(*goods);
    if (changed) ClearQtyParts();
    m_pStore->PushQuoteToOrderPage(code, changed ? 1 : 0);
  } else if (changed) {
    for (const auto& edit : {NameEdit(), PriceEdit(), MaxEdit(), QtyEdit()}) SetText(edit, "");
    ResetQuoteBox(*this, m_cells, kGreyCell);
    ClearQtyParts();
  }
}

void CJyOrderNode::SetCodePrice(const std::string& code, const std::string& price) {
  if (m_pStore == nullptr) return;
  if (const auto goods = m_pStore->FindGoods(code); goods && goods->chGoodType == '2') return;
  // m_strLastCode is left alone here, so the next RefreshForm still takes a differing code as new
  // and pushes its quote with 1.
  const bool changed = !SameCode(GetText(CodeBox()), code);
  if (changed) ResetQuoteBox(*this, m_cells, NeutralQuoteColour());
  SetText(CodeBox(), code);
  // Outside mode 0 an empty price argument keeps a typed price as long as the code stays the same.
  if (HasCtrl(PriceEdit())) {
    if (GetPriceMode() == 0) SetText(PriceEdit(), GetText(CounterCell()));
    else if (changed || !price.empty() || GetText(PriceEdit()).empty()) SetText(PriceEdit(), price);
  }
  if (changed) {
    ClearQtyParts();
    SetText(QtyEdit(), "");
  }
}

void CJyOrderNode::OnQuote(const stuSlQuoteRow& row) {
  if (m_pStore == nullptr || !SameCode(row.quote.strCode.empty() ? row.strCode : row.quote.strCode,
                                       GetText(CodeBox())))
    return;
  const auto goods = m_pStore->FindGoods(row.strCode);
  if (!goods) return;
  FillQuoteBox(*this, m_cells, row.quote, *goods);
  // In mode 0 each matching quote moves the price. Otherwise the last price goes in only while the
  // edit is empty, so typed text is not overwritten.
  if (!HasCtrl(PriceEdit())) return;
  if (GetPriceMode() == 0) {
    SetText(PriceEdit(), GetText(CounterCell()));
  } else if (GetText(PriceEdit()).empty() && row.quote.uiLast != 0) {
    const int d = IsPriceDecimals(goods->iMinDecimal) ? goods->iMinDecimal : 0;
    SetText(PriceEdit(), FormatPrice(TicksToPrice(row.quote.uiLast, d), "0", d));
  }
}

int CJyOrderNode::OnQuoteClick(const std::string& cell) {
  std::string text = GetText(cell);
  // A cell without a quote counts as empty, so outside mode 0 a click on it leaves the price
  // unchanged.
  if (text == kNoQuote) text.clear();
  if (GetPriceMode() == 0) SetText(PriceEdit(), GetText(CounterCell()));
  else if (!text.empty()) SetText(PriceEdit(), text);
  return 0;
}

int CJyOrderNode::OnRadio(const std::string& radio) {
  // With a one-digit page the number starts at index 13: Jy_n1_d1_rbtn2 gives "2", which selects
  // price mode 0, while 3 to 6 recompute the quantity.
  const std::string number = radio.size() > 13 ? radio.substr(13) : "";
  if (number == "1" || number == "2") SetPriceMode(number == "1" ? 1 : 0);
  else SetQtyPart(0);
  return 1;
}

void CJyOrderNode::SetPriceMode(int mode) {
  {
    std::lock_guard<std::mutex> lock(m_cs);
    m_nPriceMode = mode;
  }
  SetDisabled(PriceEdit(), mode == 0);
  if (mode == 0) {
    SetText(PriceEdit(), GetText(CounterCell()));
  } else {
    const std::string last = GetText(m_cells.last);
    SetText(PriceEdit(), last == kNoQuote ? "" : last);
  }
}

void CJyOrderNode::SetQtyPart(double maximum) {
  // A maximum below 0.0001 means that the maximum edit supplies it. With 100 there and d1_rbtn4
  // checked, i is 1, the part is 1/3 and floor(33.33) gives 33; with no part checked the whole 100
  // is used.
  if (maximum < 0.0001 && !ParseTypedNumber(GetText(MaxEdit()), maximum)) maximum = 0;
  double part = 1;
  for (int i = 0; i < 4; ++i) {
    if (IsRadioChecked(Name(("d1_rbtn" + std::to_string(i + 3)).c_str()))) {
      part = kQtyParts[i];
      break;
    }
  }
  SetText(QtyEdit(), FormatPrice(std::floor(maximum * part), "0", 0));
}

void CJyOrderNode::ClearQtyParts() {
  std::vector<CDuiRadioButton*> radios;
  for (int i = 3; i <= 6; ++i)
    if (auto* radio = Ctrl<CDuiRadioButton>(Name(("d1_rbtn" + std::to_string(i)).c_str()))) radios.push_back(radio);
  if (radios.size() == 4)
    for (auto* radio : radios) radio->SetCheck(FALSE);
}

int CJyOrderNode::DoSubmit() {
  bool sent = false;
  const int result = SubmitOrder(CodeBox(), PriceEdit(), QtyEdit(), m_chDirection, sent);
  // sent can be true only after SubmitOrder got past its own store check, so m_pStore is not null
  // here.
  if (sent && m_pStore->EntrustAfterClear.load() != 0) SetCodePrice("", "");
  return result;
}

int CJyOrderNode::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  GridItemInfo cell;
  // The totals row carries its label in column 0, where the other rows have the code, and must not
  // reach the form.
  if (!grid->GetCellInfo(row, 0, cell) || cell.title == "合计:") return 0;
  SetCodePrice(cell.title, "");
  return 1;
}
