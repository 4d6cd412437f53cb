/*
 * Common engine of the order dialogs: it follows the price of one goods, keeps the margin
 * reference current, sends tickets and shows their outcome. StartFollowing hooks the dialog to the
 * session, after which price changes arrive in RefreshGoods through m_priceSignal. SendTicket
 * registers for an answer, starts a time-out and sends; OnAnswer or OnTimeout then ends the wait
 * through ShowAnswer. A non-zero m_dwSendTick means a request is outstanding, and m_csView guards
 * the view updates. StopFollowing undoes the hooks and has to run before the handler is freed.
 */
#include "dialogs/OrderDlgBase.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "base/TickCount.h"
#include "dialogs/OrderMath.h"
#include "dialogs/QuantitySeries.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/ErrorTexts.h"
#include "session/PriceFunctions.h"
#include "session/commands/Orders.h"
#include "toolkit/UnsentBox.h"

namespace {

// The search resumes at the cut, so parts standing side by side go too: "<=<=5" becomes "5". The
// part must not be empty, or the loop would not end.
void EraseAll(std::string& text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// In UTF-8, bytes after the first of a character have the top bits 10, which this mask tests.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Drops what follows the last colon and then the label: "提示:余额不足:1005" becomes "余额不足". Text
// without a colon, or with its last colon in first place, skips the cut.
std::string CleanResultText(const std::string& text) {
  const size_t colon = text.rfind(':');
  std::string shown = colon == std::string::npos || colon == 0 ? text : text.substr(0, colon);
  EraseAll(shown, "提示:");
  return shown;
}

// Counts characters, not bytes, by stepping back over continuation bytes to the start of each one.
// "1234.56" with n = 2 gives "1234." and "56"; text shorter than n goes wholly into the second
// part.
std::pair<std::string, std::string> SplitLastChars(const std::string& text, size_t n) {
  size_t at = text.size();
  for (size_t i = 0; i < n && at > 0; ++i) {
    --at;
    while (at > 0 && IsContinuation(text[at])) --at;
  }
  return {text.substr(0, at), text.substr(at)};
}

// Strips the comparison signs so that strtod starts at the figure: ">=12.5" gives 12.5. Text that
// does not start with a number gives 0.
double RangeNumber(const std::string& text) {
  std::string number = text;
  EraseAll(number, "<=");
  EraseAll(number, ">=");
  return std::strtod(number.c_str(), nullptr);
}

COrderDlgBase::COrderDlgBase(CDataProcess* session) : m_pSession(session) {}

// RunOrderDialog has usually stopped following by now, so StopFollowing has to bear being called
// twice.
COrderDlgBase::~COrderDlgBase() { StopFollowing(); }

void COrderDlgBase::SetDialog(CDlgBase* dlg) {
  m_pDlg = dlg;
  m_post.SetDialog(dlg);
}

void COrderDlgBase::StopFollowing() {
  // Setting the flag first makes a late RefreshGoods return at once. The signal leaves the watch
  // list before it is cleared, and forgetting the serial keeps a late answer from calling into
  // this dialog.
  m_bStop = true;
  m_bFollowing = false;
  m_pSession->m_goodsWatch.Remove(&m_priceSignal);
  m_priceSignal.Clear();
  m_pSession->m_orderAnswers.Forget(m_iSerial);
}

CControlBase* COrderDlgBase::Control(const std::string& name) const { return GetControl(name); }

std::string COrderDlgBase::Text(const std::string& name) const {
  if (auto* combo = dynamic_cast<CDuiComboBox*>(Control(name))) return combo->GetEditText();
  auto* c = dynamic_cast<CControlBaseFont*>(Control(name));
  return c != nullptr ? c->GetTitle() : std::string();
}

void COrderDlgBase::SetText(const std::string& name, const std::string& text) const {
  if (auto* c = dynamic_cast<CControlBaseFont*>(Control(name))) c->SetTitle(text);
}

void COrderDlgBase::SetTextColor(const std::string& name, uint32_t argb) const {
  // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF00FF00 is opaque
  // green.
  if (auto* c = dynamic_cast<CControlBaseFont*>(Control(name)))
    c->SetTextColor(Color::Argb(argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
}

void COrderDlgBase::Show(const std::string& name, bool visible) const {
  if (auto* c = Control(name)) c->SetVisible(visible ? TRUE : FALSE);
}

void COrderDlgBase::Enable(const std::string& name, bool enabled) const {
  if (auto* c = Control(name)) c->SetDisable(enabled ? FALSE : TRUE);
}

bool COrderDlgBase::Checked(const std::string& name) const {
  auto* c = dynamic_cast<CDuiCheckButton*>(Control(name));
  return c != nullptr && c->GetCheck();
}

void COrderDlgBase::SetChecked(const std::string& name, bool checked) const {
  if (auto* c = dynamic_cast<CDuiCheckButton*>(Control(name))) c->SetCheck(checked ? TRUE : FALSE);
}

std::string COrderDlgBase::Skin(const std::string& key) const {
  // Without a shell the key itself comes back, so a hint would show "[BUY]" literally.
  return m_pSession->m_pShell != nullptr ? m_pSession->m_pShell->ExpandSkinText(key) : key;
}

int64_t COrderDlgBase::UserId() const { return m_pSession->StoreUserId(); }

void COrderDlgBase::TakeSerial() {
  // The counter belongs to the connection, so dialogs on the same connection draw from one
  // sequence. Without a connection the old serial stays.
  if (m_pSession->m_pComm != nullptr) m_iSerial = ++m_pSession->m_pComm->m_iOrderSerial;
}

// The price texts and trend are kept beside the goods because RefreshGoods compares new ones with
// them to decide whether to repaint.
void COrderDlgBase::TakePrices(const stuCodeInfo& goods) {
  m_goods = goods;
  m_bHaveGoods = true;
  m_strSellPrice = goods.strSell;
  m_strBuyPrice = goods.strBuy;
  m_dSellPrice = goods.dbSell;
  m_dBuyPrice = goods.dbBuy;
  m_nPriceTrend = goods.iTickDir;
}

// The OK and close buttons count as handled whatever they did, while other buttons go to OnClick.
// A changed figure updates the margin and still travels on to OnOtherMessage.
LRESULT COrderDlgBase::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg == MSG_BUTTON_UP) {
    if (strName == "btn.ok") return OnOk(), 1;
    if (strName == "btn.close") return OnClose(), 1;
    return OnClick(strName);
  }
  // A typed or chosen figure changes the margin reference at once.
  if (uMsg == MSG_EDIT_CHANGE || (uMsg == MSG_COMBO_SELECT && strName == "comboboxnum")) {
    std::lock_guard<base::CriticalSection> view(m_csView);
    ShowMargin();
  }
  return OnOtherMessage(strName, uMsg);
}

// Clears the traces of an earlier order before hooking up. The signal needs its target and
// m_bFollowing has to be true before FollowGoods runs, because that call does nothing until then
// and raises the signal at its end.
void COrderDlgBase::StartFollowing() {
  m_pSession->SetReceiver(Slot(), &m_receiver);
  m_pSession->SetOrderResultState(ORDER_RESULT_NONE);
  m_dwSendTick = 0;
  if (m_pDlg != nullptr) m_pDlg->SetTopMost(true);
  m_priceSignal.Set(&m_post, [this] { RefreshGoods(); });
  m_bFollowing = true;
  FollowGoods(m_strCode);
}

void COrderDlgBase::FollowGoods(const std::string& code) {
  if (!m_bFollowing) return;
  // The signal is moved just when the code differs from the one being watched. Asking for the same
  // goods again skips the move but still brings a fresh look.
  if (code != m_strFollowed) {
    m_pSession->m_goodsWatch.Remove(&m_priceSignal);
    m_pSession->m_goodsWatch.Add(code, &m_priceSignal);
    m_strFollowed = code;
  }
  // The first look, and the one after a change of goods, come at once.
  m_priceSignal.Raise();
}

void COrderDlgBase::AwaitAnswer() {
  // The serial is captured by value, so OnAnswer can compare the request this was registered for
  // with the one current by then.
  const int32_t serial = m_iSerial;
  m_pSession->m_orderAnswers.Expect(
      serial, &m_post, [this, serial](const stuOrderAnswer& answer) { OnAnswer(serial, answer); });
}

bool COrderDlgBase::SendTicket(E_OrderSend kind, const stuOrderTicket& ticket) {
  // Receiver, state and send tick are in place before the ticket goes out. Otherwise a very quick
  // answer would find nobody waiting, or a zero tick, and be dropped.
  AwaitAnswer();
  m_pSession->SetOrderResultState(ORDER_RESULT_SENT);
  // Never 0, which means "nothing outstanding".
  const uint32_t now = base::GetTickCount();
  m_dwSendTick = now != 0 ? now : 1;
  // One wait of the time-out, not a poll: the answer usually comes first.
  const uint32_t wait = ++m_uWait;
  // The timer carries its wait number. If send 1 was answered and send 2 is running, timer 1 finds
  // m_uWait at 2 and OnTimeout ignores it.
  if (m_pDlg != nullptr)
    m_pDlg->PostTaskAfter(kOrderTimeoutMs + 1, [this, wait] { OnTimeout(wait); });
  COrders orders(*m_pSession);
  const E_SendResult result = kind == E_OrderSend::Place ? orders.Place(ticket, m_iSerial)
                              : kind == E_OrderSend::PlaceForClient
                                  ? orders.PlaceForClient(ticket, m_iSerial)
                                  : orders.Change(ticket, m_iSerial);
  if (IsSent(result)) return true;
  // Nothing went out: nothing is awaited, the form is back and the person knows why.
  m_pSession->m_orderAnswers.Forget(m_iSerial);
  m_dwSendTick = 0;
  m_pSession->SetOrderResultState(ORDER_RESULT_NONE);
  {
    // The lock covers the view change and ends with this block, so it is not held while TellUnsent
    // informs the person.
    std::lock_guard<base::CriticalSection> view(m_csView);
    ShowResultView(true, "");
  }
  return TellUnsent(result, m_pDlg);
}

// A dialog without the check box leaves ticket and session alone. Unticked sends -1; ticked sends
// the typed whole number, where atoi turns text that is no number into 0. The choice is stored in
// the session either way.
void COrderDlgBase::TakeDeviation(stuOrderTicket& ticket) const {
  if (Control("checkbutton") == nullptr) return;
  const bool deviation = Checked("checkbutton");
  if (!deviation)
    ticket.iDifferpt = -1;
  else if (Control("偏离") != nullptr)
    ticket.iDifferpt = std::atoi(Text("偏离").c_str());
  m_pSession->SetDeviation(deviation ? 1 : 0);
}

// The text comes as a function, so it is built just when the question is asked. Without the box,
// or with it unticked, sending goes ahead unasked; a ticked box needs a yes, and any other reply
// returns false without storing the choice.
bool COrderDlgBase::ConfirmSend(const std::function<std::string()>& text) const {
  if (Control("checkbutton1") == nullptr) return true;
  if (!Checked("checkbutton1")) {
    m_pSession->SetOrderConfirmation(0);
    return true;
  }
  if (DuiSystem::MessageBox(m_pDlg, text(), "", MB_YESNO) != IDYES) return false;
  m_pSession->SetOrderConfirmation(1);
  return true;
}

void COrderDlgBase::OnOk() {
  std::unique_lock<base::CriticalSection> view(m_csView);
  // After an input error OK leads back to the form so the entry can be corrected; with any other
  // result it closes the dialog.
  if (IsOrderInputErrorText(m_strResult) != 0) {
    m_strResult.clear();
    m_dwSendTick = 0;
    m_pSession->SetOrderResultState(ORDER_RESULT_NONE);
    ShowResultView(true, "");
    return;
  }
  // The lock is given up first, so that closing does not run under it.
  view.unlock();
  OnClose();
}

// The price signal stays hooked until StopFollowing runs after the modal loop; until then m_bStop
// makes RefreshGoods return early.
void COrderDlgBase::OnClose() {
  m_bStop = true;
  m_pSession->m_orderAnswers.Forget(m_iSerial);
  m_pSession->ReleaseReceiver(Slot(), &m_receiver);
  EndDialog();
}

// A field that is empty or practically zero takes the seed, whatever the direction: with ">=1.15"
// it becomes 1.15. Otherwise it moves by one unit of the last decimal, so "1.20" with 2 decimals
// steps up to 1.21.
void COrderDlgBase::StepEdit(const std::string& name, const std::string& seed, int direction, int decimals) const {
  const double v = std::strtod(Text(name).c_str(), nullptr);
  const double value = v <= 1e-8 ? RangeNumber(seed) : v + direction * InversePow10(decimals);
  SetText(name, FormatDecimal(true, value, decimals));
}

void COrderDlgBase::EndDialog() {
  if (m_pDlg != nullptr) m_pDlg->PostMessage(kEndDialog, 2);
}

void COrderDlgBase::RefreshGoods() {
  if (m_bStop) return;
  // The look has three outcomes: goods returned, no goods although quoted, which closes the
  // dialog, or neither, which just refreshes the margin. Here, changed means that goods came back,
  // not that a price differs.
  stuOrderGoodsLook look = m_pSession->LookAtOrderGoods(m_strCode);
  const bool changed = look.goods.has_value();
  const bool gone = !changed && look.bQuoted;
  const stuCodeInfo goods = changed ? std::move(*look.goods) : stuCodeInfo{};
  if (gone) {
    EndDialog();
    return;
  }
  std::lock_guard<base::CriticalSection> view(m_csView);
  // Prices are repainted on the first look or when a shown text or the trend differs. Otherwise
  // the new goods are still stored, so the margin works from current data.
  if (changed && (!m_bHaveGoods || goods.strSell != m_strSellPrice ||
                  goods.strBuy != m_strBuyPrice || goods.iTickDir != m_nPriceTrend)) {
    TakePrices(goods);
    ShowPrices();
  } else if (changed) {
    m_goods = goods;
  }
  ShowMargin();
}

void COrderDlgBase::OnAnswer(int32_t serial, const stuOrderAnswer& answer) {
  // An answer for a request this dialog no longer waits for.
  if (serial != m_iSerial || m_dwSendTick == 0) return;
  // The answer can name the serial to wait under next. It is taken before AwaitAnswer registers
  // again, so the new wait listens for the right number; the send tick stays set, so the running
  // time-out still applies.
  if (answer.iNextSerial != 0) m_iSerial = answer.iNextSerial;
  // An accepted answer without text waits for the time-out, as nothing came to show.
  if (answer.strText.empty()) {
    AwaitAnswer();
    return;
  }
  ShowAnswer(answer.strText);
}

void COrderDlgBase::OnTimeout(uint32_t wait) {
  if (wait != m_uWait || m_dwSendTick == 0) return;
  m_pSession->m_orderAnswers.Forget(m_iSerial);
  ShowAnswer(kOrderTimeoutText);
}

// Common end of a wait. The raw text is kept because OnOk tests it for input errors, while the
// view gets the cleaned one. Zeroing the send tick makes a later answer or time-out for the same
// send return early.
void COrderDlgBase::ShowAnswer(const std::string& text) {
  std::lock_guard<base::CriticalSection> view(m_csView);
  m_strResult = text;
  ShowResultView(false, CleanResultText(text));
  m_pSession->SetOrderResult(ORDER_RESULT_NONE, text);
  m_dwSendTick = 0;
  ShowMargin();
}

// Returns the name of the goods matching m_strCode, ignoring case. The name is empty if none
// matches or the layout has no symbol box.
std::string COrderDlgBase::FillGoodsList() {
  const std::vector<stuCodeInfo> goods = m_pSession->GoodsCopies();
  std::string name;
  auto* symbol = dynamic_cast<CDuiComboBox*>(Control("symbol"));
  if (symbol == nullptr) return name;
  symbol->ClearItems();
  for (const stuCodeInfo& g : goods) {
    symbol->AddItem(g.strName, g.strCode, "", Color::Argb(0xFF, 0x00, 0x14, 0x23));
    if (strcasecmp(g.strCode.c_str(), m_strCode.c_str()) == 0) name = g.strName;
  }
  return name;
}

// Nothing changes until the session has found the goods, so a failed choice keeps the old goods
// and leaves both outputs alone. FollowGoods comes last because it triggers a refresh that reads
// m_strCode.
bool COrderDlgBase::SelectGoods(const std::string& code, double& funds, std::string& type) {
  const std::optional<stuCodeInfo> goods = m_pSession->FollowOrderGoods(code);
  if (!goods) return false;
  funds = UsableFunds(m_pSession->FundCopy());
  type = m_pSession->UserCopy().strType;
  m_strCode = code;
  TakePrices(*goods);
  FollowGoods(code);
  return true;
}

std::string COrderDlgBase::BothMaxHint(double buy, double sell) const {
  char figures[96];
  std::snprintf(figures, sizeof figures, "%.2f", buy);
  std::string hint = "最大数量约:" + Skin("[BUY]") + ":" + figures;
  std::snprintf(figures, sizeof figures, "%.2f", sell);
  hint += " " + Skin("[SELL]") + ":" + figures;
  // Every minus sign is removed at the end, so "-0.00" shows as "0.00"; a dash inside the skin
  // words would go as well.
  hint.erase(std::remove(hint.begin(), hint.end(), '-'), hint.end());
  return hint;
}

void COrderDlgBase::FillQuantityBox(float maxQuantity, double funds, double upper) {
  auto* box = dynamic_cast<CDuiComboBox*>(Control("comboboxnum"));
  if (box == nullptr) return;
  box->ClearItems();
  const stuCodeInfo& g = m_goods;
  // Margin is reckoned on the lower of the two prices. A quantity is accepted while the funds
  // cover its margin and it does not exceed maxQuantity; reaching either limit exactly still
  // passes.
  const double price = std::min(g.dbSell, g.dbBuy);
  const float fundsF = static_cast<float>(funds);
  const stuQuantitySeries series = QuantitySeries(g.dbMinPerAmount, g.dbStepAmount, upper, [&](double q) {
    return !(fundsF < MarginOf(g, q, price) || maxQuantity < q);
  });
  for (double q : series.values) {
    const std::string text = FormatDecimal(true, q, 2);
    box->AddItem(text, text);
  }
  std::string quantity;
  // The starting quantity is settled in steps: the pending minimum if it lies between the stopping
  // point and the upper limit, replaced by the goods' minimum when the list has entries, and "1"
  // if neither applied.
  if (g.dbPendingMinPerAmount >= series.stoppedAt && g.dbPendingMinPerAmount <= upper)
    quantity = FormatDecimal(true, g.dbPendingMinPerAmount, 2);
  // No default-quantity switch is set: a filled list starts at the goods' minimum.
  if (!series.values.empty()) quantity = FormatDecimal(true, g.dbMinPerAmount, 2);
  if (quantity.empty()) quantity = "1";
  box->SetTitle(quantity);
}

void COrderDlgBase::ShowPriceTexts(bool trendColors) const {
  // Trend 1 is green, and trend 2 is white when trendColors is set. Everything else is red,
  // including trend 2 without trendColors.
  const uint32_t color = trendColors && m_nPriceTrend == 2 ? 0xFFFFFFFF : m_nPriceTrend == 1 ? 0xFF00FF00 : 0xFFFF0000;
  // The last two characters have their own controls, so a layout can style them apart from the
  // rest of the price.
  const auto [bid1, bid2] = SplitLastChars(m_strSellPrice, 2);
  const auto [ask1, ask2] = SplitLastChars(m_strBuyPrice, 2);
  SetText("textbid1", bid1);
  SetText("textbid2", bid2);
  SetText("textask1", ask1);
  SetText("textask2", ask2);
  for (const char* name : {"textbid1", "textbid2", "textask1", "textask2"}) SetTextColor(name, color);
}

// One call yields the three texts, so they belong to the same price and goods. This method takes
// no lock, whereas Range reads the array under m_csView.
void COrderDlgBase::FormatRanges(const std::string& kind, const std::string& operation, int mode,
                                 const std::string& direction, double price) {
  stuOrderRanges ranges = m_pSession->OrderRanges(kind, operation, mode, direction, price, m_goods);
  m_strRanges[kTpRange] = std::move(ranges.strTakeProfit);
  m_strRanges[kSlRange] = std::move(ranges.strStopLoss);
  m_strRanges[kPriceRange] = std::move(ranges.strPrice);
}

// Returns a copy made under the lock. An index outside the known ranges gives an empty string
// instead of reading past the array.
std::string COrderDlgBase::Range(int which) const {
  std::lock_guard<base::CriticalSection> view(m_csView);
  return which >= kTpRange && which <= kPriceRange ? m_strRanges[which] : std::string();
}
