/*
 * Places market orders to buy or sell. m_strMode fixes the direction: "1" leaves just the sell
 * button, "2" just the buy button, and other values keep both. ShowMaxQuantity() selects the goods
 * and fills the quantities, then ShowPrices() formats the stop ranges and derives the seeds that
 * the step buttons start from. SendOrder() works on a copy of the quote, asks the user without
 * holding a lock, and sends the ticket.
 */
#include "dialogs/DuiOrderDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/OrderMath.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {

std::string Printf(const char* format, double a) {
  char buffer[64];
  // snprintf cuts longer text at the buffer size and still terminates it.
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

void EraseChar(std::string& text, char c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

}  // namespace

CDuiOrderDlg::CDuiOrderDlg(CDataProcess* session) : COrderDlgBase(session) {}

CDuiOrderDlg::~CDuiOrderDlg() { StopFollowing(); }

CDataProcess::ReceiverSlot CDuiOrderDlg::Slot() const { return &CDataProcess::m_pOrderRecv; }

void CDuiOrderDlg::OnInit() {
  const stuSessionSwitches switches = m_pSession->SwitchesCopy();
  SetChecked("checkbutton1", switches.iOrderConfirm != 0);
  SetChecked("checkbutton", switches.iDeviation != 0);
  if (m_strMode == "1" || m_strMode == "2") {
    // btn.bid is the sell button and btn.ask the buy button, as OnClick() shows.
    const std::string shown = m_strMode == "1" ? "btn.bid" : "btn.ask";
    const std::string hidden = m_strMode == "1" ? "btn.ask" : "btn.bid";
    Show(hidden, false);
    if (auto* c = Control(shown)) c->SetPositionText("10,-100,-10,-30");
    // The hidden button also gets an empty rectangle, so it takes up no room beside the one that
    // is left.
    if (auto* c = Control(hidden)) c->SetPositionText("0,0,0,0");
  }
  {
    // FillGoodsList() and ShowMaxQuantity() work on the shared goods and ranges. The block ends
    // before TakeSerial() and StartFollowing(), which run without this lock.
    std::lock_guard<base::CriticalSection> view(m_csView);
    m_strName = FillGoodsList();
    SetText("symbol", m_strName);
    ShowMaxQuantity(m_strCode);
  }
  if (m_strMode == "1" || m_strMode == "2") {
    if (auto* c = Control("text_slprompt")) c->SetPositionText("240,230,-5,250");
    if (auto* c = Control("text_tpprompt")) c->SetPositionText("240,275,-5,300");
  }
  Show("divXX", true);
  Show("divTS", false);
  TakeSerial();
  StartFollowing();
}

LRESULT CDuiOrderDlg::OnClick(const std::string& name) {
  // Both order buttons return before the lock below: SendOrder() takes m_csView itself and may
  // wait for the user's answer.
  if (name == "btn.bid") return OnSell(), 1;
  if (name == "btn.ask") return OnBuy(), 1;
  std::lock_guard<base::CriticalSection> view(m_csView);
  const int d = m_goods.iMinDecimal;
  // Steps from the seed that ShowPrices() derived, because the full range text may hold one line
  // for each direction.
  if (name == "btn.up1") return StepEdit("止损价", m_strSlSeed, 1, d), 1;
  if (name == "btn.down1") return StepEdit("止损价", m_strSlSeed, -1, d), 1;
  if (name == "btn.up2") return StepEdit("止盈价", m_strTpSeed, 1, d), 1;
  if (name == "btn.down2") return StepEdit("止盈价", m_strTpSeed, -1, d), 1;
  return 0;
}

LRESULT CDuiOrderDlg::OnOtherMessage(const std::string& name, UINT uMsg) {
  if (name == "symbol" && uMsg == MSG_COMBO_SELECT) return OnSymbolChange(), 1;
  return 0;
}

void CDuiOrderDlg::OnSymbolChange() {
  auto* symbol = dynamic_cast<CDuiComboBox*>(Control("symbol"));
  if (symbol == nullptr) return;
  std::lock_guard<base::CriticalSection> view(m_csView);
  // SendOrder() reads the code from here, so it has to change together with the quantities and
  // prices shown.
  m_strCode = symbol->GetComboValue();
  ShowMaxQuantity(m_strCode);
}

// Expects m_csView to be held, as its callers do. If SelectGoods() fails, the form is left as it
// was.
void CDuiOrderDlg::ShowMaxQuantity(const std::string& code) {
  double funds;
  std::string type;
  if (!SelectGoods(code, funds, type)) return;
  const stuMaxQuantity max = MaxQuantities(m_goods, funds);
  // The hint is written for type "1" alone; the quantity box below is filled for the other types
  // as well.
  if (type == "1") {
    std::string hint = m_strMode == "1"   ? Printf("最大数量约:%.2f", max.sell)
                       : m_strMode == "2" ? Printf("最大数量约:%.2f", max.buy)
                                          : BothMaxHint(max.buy, max.sell);
    // Removes minus signs, so a tiny negative value that prints as "-0.00" appears as "0.00".
    EraseChar(hint, '-');
    SetText("text_volprompt", hint);
  }
  FillQuantityList(static_cast<float>(std::max(max.buy, max.sell)), funds);
  if (!m_bStop) ShowPrices();
}

void CDuiOrderDlg::FillQuantityList(float maxQuantity, double funds) {
  const stuCodeInfo& g = m_goods;
  double upper = g.dbMaxPerAmount;
  // The position limit can lower the upper bound but not raise it, and it is ignored below the
  // minimum. With a minimum of 1 and a maximum of 10, a limit of 4 gives 4, 20 gives 10 and 0
  // gives 10.
  if (g.dbMaxBuyPosition >= g.dbMinPerAmount) upper = std::min(g.dbMaxPerAmount, g.dbMaxBuyPosition);
  FillQuantityBox(maxQuantity, funds, upper);
}

// Formats the ranges and chooses a seed for each stop. With a fixed direction, the prompt and the
// seed are both that direction's line; otherwise the prompt keeps the full text and just the seed
// is chosen. It writes the seeds that OnClick() reads, so m_csView must be held.
void CDuiOrderDlg::ShowPrices() {
  ShowPriceTexts(true);
  FormatRanges("", "", 0, "", 0);
  const std::string slText = m_strRanges[kSlRange];
  const std::string tpText = m_strRanges[kTpRange];
  // The first line of each text concerns a sell order, the second a buy order.
  const auto [slSell, slBuy] = RangeLines(slText);
  const auto [tpSell, tpBuy] = RangeLines(tpText);
  std::string slPrompt = slText, tpPrompt = tpText;
  if (m_strMode == "1") {
    slPrompt = m_strSlSeed = FromOperator(slSell);
    tpPrompt = m_strTpSeed = FromOperator(tpSell);
  } else if (m_strMode == "2") {
    slPrompt = m_strSlSeed = FromOperator(slBuy);
    tpPrompt = m_strTpSeed = FromOperator(tpBuy);
  } else {
    auto smaller = [](const std::string& a, const std::string& b) {
      // Takes the line with the lower number: of 1.20 for selling and 1.30 for buying, 1.20
      // becomes the seed. Equal numbers keep the sell line.
      return RangeNumber(FromOperator(a)) <= RangeNumber(FromOperator(b)) ? FromOperator(a) : FromOperator(b);
    };
    m_strSlSeed = smaller(slSell, slBuy);
    m_strTpSeed = smaller(tpSell, tpBuy);
  }
  SetText("text_slprompt", slPrompt);
  SetText("text_tpprompt", tpPrompt);
}

void CDuiOrderDlg::ShowMargin() {
  if (!m_bHaveGoods || m_goods.strCode.empty()) return;
  const double q = Control("comboboxnum") != nullptr ? std::strtod(Text("comboboxnum").c_str(), nullptr) : 0;
  // Bail type '2' does not depend on the price, so one figure serves both directions: a quantity
  // of 2 with an initial bail of 300 shows 600.00. The other types need a figure for each side's
  // price.
  if (m_goods.cBailType == '2') {
    SetText("text_BZJV", Printf("%.2f", q * m_goods.dbInitBail));
    return;
  }
  const double sell = std::strtod(m_goods.strSell.c_str(), nullptr);
  const double buy = std::strtod(m_goods.strBuy.c_str(), nullptr);
  SetText("text_BZJV", Printf("卖:%.2f   ", MarginOf(m_goods, q, sell)) + Printf("买:%.2f", MarginOf(m_goods, q, buy)));
}

void CDuiOrderDlg::ShowResultView(bool back, const std::string& text) {
  Show("divXX", back);
  Show("divTS", !back);
  if (!back) SetText("结果", text);
  // Both buttons are enabled whatever the direction; in a fixed mode the other one stays hidden,
  // as OnInit() left it.
  if (back) {
    Enable("btn.ask", true);
    Enable("btn.bid", true);
  }
}

void CDuiOrderDlg::SendOrder(bool sell) {
  stuCodeInfo goods;
  std::string code, name;
  {
    // One lock covers the goods, the code and the name, so a change of symbol or a new quote
    // cannot mix two goods in one ticket.
    std::lock_guard<base::CriticalSection> view(m_csView);
    goods = m_goods;
    code = m_strCode;
    name = m_strName;
  }
  const stuSessionUser user = m_pSession->UserCopy();
  const std::string& type = user.strType;
  const int64_t memberId = user.iMemberId;
  const int d = goods.iMinDecimal;
  // This text feeds the ticket, the margin and the prompt, so the user confirms the very price
  // that is sent.
  const std::string priceText = sell ? goods.strSell : goods.strBuy;
  const std::string quantityText = Text("comboboxnum");
  const int64_t userId = UserId();

  stuOrderTicket ticket;
  // Types other than "1" place the order in the name of the member id, with the user as operator;
  // the choice of request at the end follows the same test.
  ticket.iUid = type == "1" ? userId : memberId;
  ticket.szGoodsCode = code;
  ticket.eDirection = sell ? kOrderSell : kOrderBuy;
  ticket.eTradeType = kTradeOpen;
  ticket.eOrderMode = sell ? kModeSell : kModeBuy;
  ticket.iClientPrice = RoundToTicks(d, std::strtod(priceText.c_str(), nullptr));
  // A layout without a stop edit leaves that ticket field at its default.
  if (Control("止损价") != nullptr)
    ticket.iSlPrice = RoundToTicks(d, std::strtod(Text("止损价").c_str(), nullptr));
  if (Control("止盈价") != nullptr)
    ticket.iTpPrice = RoundToTicks(d, std::strtod(Text("止盈价").c_str(), nullptr));
  const double quantity = std::strtod(quantityText.c_str(), nullptr);
  if (Control("comboboxnum") != nullptr) ticket.dbOrderAmount = quantity;
  TakeDeviation(ticket);
  ticket.eFillPollcy = kFillAllOrNone;
  ticket.eValidType = kValidForever;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = userId;

  // Asked with no lock held: the answer may take as long as the user likes.
  const bool confirmed = ConfirmSend([&] {
    const double margin = MarginOf(goods, quantity, std::strtod(priceText.c_str(), nullptr));
    const auto line = [this](const std::string& key, const std::string& value) {
      return "\r\n" + Skin(key) + "：" + value;
    };
    return Skin("[OrderPrompt]") + line("[GOODSNAME]", name) + line("[Create_Order]价格", priceText) +
           line("[Create_Order]数量", quantityText) + line("[Direction_BS]", Skin(sell ? "[SELL]" : "[BUY]")) +
           line("[SLPRICE]", Text("止损价")) + line("[TPPRICE]", Text("止盈价")) +
           line("[BAIL]参考", Printf("%.2f", margin)) + "\r\n";
  });
  // Declining leaves both buttons enabled, since they are disabled just below, right before the
  // send.
  if (!confirmed) return;
  Enable("btn.ask", false);
  Enable("btn.bid", false);
  SendTicket(type == "1" ? E_OrderSend::Place : E_OrderSend::PlaceForClient, ticket);
}
