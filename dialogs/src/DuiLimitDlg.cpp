/*
 * Places pending orders of up to four kinds: buy limit, sell limit, buy stop and sell stop. The
 * checked kind and the typed price determine the allowed ranges, so a change of kind or a step of
 * the price leads back to ShowPrices(). ShowMaxQuantity() reloads the quantities for the chosen
 * goods. A submit goes from OnSubmit() to SendOrder() without a confirmation, and ShowResultView()
 * later swaps the form and the result. Shared quote data is used under m_csView.
 */
#include "dialogs/DuiLimitDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/OrderMath.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace {
// The order matters: OnInit() picks the preset by index, and the first two entries are the limit
// kinds.
const char* const kKinds[] = {"radio_button_1", "radio_button_2", "radio_button_3", "radio_button_4"};
}  // namespace

CDuiLimitDlg::CDuiLimitDlg(CDataProcess* session) : COrderDlgBase(session) {}

CDuiLimitDlg::~CDuiLimitDlg() { StopFollowing(); }

CDataProcess::ReceiverSlot CDuiLimitDlg::Slot() const { return &CDataProcess::m_pLimitRecv; }

void CDuiLimitDlg::OnInit() {
  // Must be set before the form is shown or restored: it decides here and in ShowResultView()
  // whether the two stop kinds are visible.
  m_bLimitStop = m_pSession->SwitchesCopy().iLimitStop == 1;
  {
    std::lock_guard<base::CriticalSection> view(m_csView);
    m_strName = FillGoodsList();
    SetText("symbol", m_strName);
    if (!m_bLimitStop) {
      Show("radio_button_3", false);
      Show("radio_button_4", false);
    }
    ShowMaxQuantity(m_strCode);
  }
  // Preset before the window comes to the front, so that the user's first
  // choice of kind is never overridden.
  if (m_strMode == "0" || m_strMode == "1") {
    // All four are cleared first, so that exactly one kind is checked after the preset.
    for (int i = 0; i < 4; ++i) SetChecked(kKinds[i], false);
    SetChecked(m_strMode == "0" ? kKinds[0] : kKinds[1], true);
    // The ranges formatted by ShowMaxQuantity() above came from the earlier check, so they are
    // formatted again. This call takes m_csView itself and so stands outside the block.
    RefreshPrompts();
  }
  TakeSerial();
  StartFollowing();
}

// Runs with m_csView held by its callers. If the goods cannot be selected, the hint, the
// quantities and the prices stay unchanged.
void CDuiLimitDlg::ShowMaxQuantity(const std::string& code) {
  double funds;
  std::string type;
  if (!SelectGoods(code, funds, type)) return;
  const stuMaxQuantity max = MaxQuantities(m_goods, funds);
  SetText("text_volprompt", BothMaxHint(max.buy, max.sell));
  // The box is filled for the larger side, as the direction may still change: with 3.5 to buy and
  // 4.2 to sell it gets 4.2.
  FillQuantityBox(static_cast<float>(std::max(max.buy, max.sell)), funds, m_goods.dbMaxPerAmount);
  if (!m_bStop) ShowPrices();
}

// Returns the label of the first checked button, not its control name, or an empty text if none is
// checked. FormatRanges() receives this label, so a new wording in the layout also changes its
// input.
std::string CDuiLimitDlg::CheckedKind() const {
  for (const char* name : kKinds)
    if (Checked(name)) return Text(name);
  return std::string();
}

void CDuiLimitDlg::ShowPrices() {
  ShowPriceTexts(false);
  // An empty or non-numeric edit gives 0 here.
  const double price = std::strtod(Text("委托价格").c_str(), nullptr);
  FormatRanges(CheckedKind(), "挂单交易", 1, "", price);
  SetText("text_pprompt", Range(kPriceRange));
  SetText("text_slprompt", Range(kSlRange));
  SetText("text_tpprompt", Range(kTpRange));
}

// For callers that do not hold m_csView; those that hold it call ShowPrices() directly.
void CDuiLimitDlg::RefreshPrompts() {
  std::lock_guard<base::CriticalSection> view(m_csView);
  ShowPrices();
}

LRESULT CDuiLimitDlg::OnClick(const std::string& name) {
  // The submit button and the kind buttons come before the lock below, because the methods they
  // lead to take m_csView themselves.
  if (name == "okbtn") return OnSubmit(), 1;
  for (const char* kind : kKinds)
    if (name == kind) return RefreshPrompts(), 1;
  std::lock_guard<base::CriticalSection> view(m_csView);
  const int d = m_goods.iMinDecimal;
  if (name == "btn.up" || name == "btn.down") {
    // The step uses the price range from the last ShowPrices(). The stop ranges depend on the new
    // price, so they are refreshed afterwards; stepping a stop needs no refresh.
    StepEdit("委托价格", Range(kPriceRange), name == "btn.up" ? 1 : -1, d);
    ShowPrices();
    return 1;
  }
  if (name == "btn.up1") return StepEdit("止损价", Range(kSlRange), 1, d), 1;
  if (name == "btn.down1") return StepEdit("止损价", Range(kSlRange), -1, d), 1;
  if (name == "btn.up2") return StepEdit("止盈价", Range(kTpRange), 1, d), 1;
  if (name == "btn.down2") return StepEdit("止盈价", Range(kTpRange), -1, d), 1;
  return 0;
}

LRESULT CDuiLimitDlg::OnOtherMessage(const std::string& name, UINT uMsg) {
  if (name == "symbol" && uMsg == MSG_COMBO_SELECT) {
    auto* symbol = dynamic_cast<CDuiComboBox*>(Control("symbol"));
    if (symbol == nullptr) return 1;
    std::lock_guard<base::CriticalSection> view(m_csView);
    ShowMaxQuantity(symbol->GetComboValue());
    return 1;
  }
  // Turning the wheel on the price edit refreshes the ranges, which are worked out from that
  // price.
  if (name == "委托价格" && uMsg == MSG_MOUSE_WHEEL) return RefreshPrompts(), 1;
  return 0;
}

void CDuiLimitDlg::ShowMargin() {
  if (!m_bHaveGoods) return;
  const double q = Control("comboboxnum") != nullptr ? std::strtod(Text("comboboxnum").c_str(), nullptr) : 0;
  const double price = std::strtod(Text("委托价格").c_str(), nullptr);
  // Bail type '2' is a fixed amount per unit and ignores the price: a quantity of 3 with an
  // initial bail of 500 gives 1500.00. Other types are calculated from the typed order price.
  const double margin = m_goods.cBailType == '2' ? q * m_goods.dbInitBail : MarginOf(m_goods, q, price);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", margin);
  SetText("text_BZJV", text);
}

void CDuiLimitDlg::ShowResultView(bool back, const std::string& text) {
  static const char* const kForm[] = {"text_BZJV", "text_BZJ", "textbid1", "textbid2", "textBuy", "textSell",
                                      "textask1", "textask2", "text_3", "radio_button_1", "radio_button_2",
                                      "radio_button_3", "radio_button_4", "text_pprompt", "text_slprompt",
                                      "text_tpprompt", "text_4", "委托价格", "btn.up", "btn.down", "text_5",
                                      "止损价", "btn.up1", "btn.down1", "text_6", "止盈价", "btn.up2",
                                      "btn.down2", "okbtn", "symbol", "comboboxnum", "text_volprompt",
                                      "text_1", "text_2"};
  // The button is usable again before it shows, so the form comes back whole.
  if (back) Enable("okbtn", true);
  for (const char* name : kForm) {
    // Without this test, coming back to the form would reveal the stop kinds that OnInit() hid.
    const bool stopKind = std::string(name) == "radio_button_3" || std::string(name) == "radio_button_4";
    Show(name, back && (!stopKind || m_bLimitStop));
  }
  Show("结果", !back);
  Show("btn.ok", !back);
  if (!back) SetText("结果", text);
}

void CDuiLimitDlg::OnSubmit() {
  // Blocks a second submit until ShowResultView(true) enables the button again.
  Enable("okbtn", false);
  SendOrder();
}

void CDuiLimitDlg::SendOrder() {
  stuCodeInfo goods;
  std::string code;
  {
    // The goods and the code are copied together, so the ticket uses one quote with its matching
    // decimals. The lock is released before the ticket is sent.
    std::lock_guard<base::CriticalSection> view(m_csView);
    goods = m_goods;
    code = m_strCode;
  }
  const int d = goods.iMinDecimal;
  const int64_t userId = UserId();
  // Buttons 1 and 3 are the buying kinds. This test and the order mode below must stay in step, or
  // the direction would contradict the mode.
  const bool buy = Checked("radio_button_1") || Checked("radio_button_3");
  stuOrderTicket ticket;
  ticket.iUid = userId;
  ticket.szGoodsCode = code;
  ticket.eTradeType = kTradeOpen;
  ticket.eDirection = buy ? kOrderBuy : kOrderSell;
  // This is the current quote on the order's side; the price at which the user wants the order
  // goes into iOrderPrice.
  ticket.iClientPrice = ParsePriceTicks(buy ? goods.strBuy : goods.strSell, d);
  ticket.eOrderMode = Checked("radio_button_1")   ? kModeBuyLimit
                      : Checked("radio_button_2") ? kModeSellLimit
                      : Checked("radio_button_3") ? kModeBuyStop
                                                  : kModeSellStop;
  if (Control("委托价格") != nullptr) ticket.iOrderPrice = ParsePriceTicks(Text("委托价格"), d);
  if (Control("止损价") != nullptr) ticket.iSlPrice = ParsePriceTicks(Text("止损价"), d);
  if (Control("止盈价") != nullptr) ticket.iTpPrice = ParsePriceTicks(Text("止盈价"), d);
  if (Control("comboboxnum") != nullptr)
    ticket.dbOrderAmount = std::strtod(Text("comboboxnum").c_str(), nullptr);
  ticket.eFillPollcy = kFillAllOrNone;
  ticket.eValidType = kValidForever;
  ticket.eOperatorType = kOperatorPc;
  ticket.iOperatorId = userId;
  SendTicket(E_OrderSend::Place, ticket);
}
