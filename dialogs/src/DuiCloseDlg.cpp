/*
 * Closes one position, in full or in part, and can ask for a reverse order along with it.
 * SetPosition() must run before OnInit(), which takes the code, quantity and order number from it.
 * OnInit() fills the quantity lists and starts following prices; SendOrder() copies the current
 * prices, asks for confirmation and sends the ticket. The account type decides which fields are
 * shown and whose ids the ticket carries.
 */
#include "dialogs/DuiCloseDlg.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/QuantitySeries.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

CDuiCloseDlg::CDuiCloseDlg(CDataProcess* session) : COrderDlgBase(session) {}

CDuiCloseDlg::~CDuiCloseDlg() { StopFollowing(); }

CDataProcess::ReceiverSlot CDuiCloseDlg::Slot() const { return &CDataProcess::m_pCloseRecv; }

void CDuiCloseDlg::SetPosition(const std::string& code, const std::string& orderNo, const std::string& quantity,
                               const std::string& direction) {
  m_strCode = code;
  m_strOrderNo = orderNo;
  m_strQuantity = quantity;
  // SendOrder() compares this with the skin's text for [SELL], so it has to be that same text and
  // not a code.
  m_strDirection = direction;
}

void CDuiCloseDlg::OnInit() {
  const stuSessionSwitches switches = m_pSession->SwitchesCopy();
  const stuSessionUser user = m_pSession->UserCopy();
  const std::string& type = user.strType;
  const std::optional<stuCodeInfo> goods = m_pSession->FollowOrderGoods(m_strCode);
  if (goods && !goods->strCode.empty()) {
    std::lock_guard<base::CriticalSection> view(m_csView);
    TakePrices(*goods);
  }
  SetChecked("checkbutton1", switches.iOrderConfirm != 0);
  SetChecked("checkbutton", switches.iDeviation != 0);
  SetText("symbol", m_strCode);
  SetText("closebtn", Skin("[CLOSE]") + "    " + Skin("[Create_Order]") + "单号:" + m_strOrderNo);
  // The reverse quantity stays visible just for type "1" with a strTypeD other than "0"; the
  // second half of this rule is applied further down.
  if (type != "1") {
    Show("text_hand", false);
    Show("Order_FSJC", false);
  }
  {
    std::lock_guard<base::CriticalSection> view(m_csView);
    ShowPrices();
    FillQuantityLists();
  }
  // Written after FillQuantityLists(), which clears the items of this box.
  SetText("comboboxnum", m_strQuantity);
  if (type == "1" && user.strTypeD == "0") Show("Order_FSJC", false);
  Show("order", true);
  Show("result", false);
  TakeSerial();
  StartFollowing();
}

void CDuiCloseDlg::ShowPrices() { ShowPriceTexts(false); }

// Fills the reverse list up to the goods' limit and the close list up to the held quantity. The
// caller holds m_csView, as m_goods is read here. Without the reverse control or without goods,
// both lists are left as they are.
void CDuiCloseDlg::FillQuantityLists() {
  auto* reverse = dynamic_cast<CDuiComboBox*>(Control("Order_FSJC"));
  auto* close = dynamic_cast<CDuiComboBox*>(Control("comboboxnum"));
  if (reverse == nullptr || !m_bHaveGoods) return;
  reverse->ClearItems();
  if (close != nullptr) close->ClearItems();
  const stuCodeInfo& g = m_goods;
  double upper = g.dbMaxPerAmount;
  // The position limit replaces the per-order limit when it lies between the minimum and that
  // limit. With a minimum of 1 and a maximum of 10, a position limit of 4 gives 4, while 0 or 20
  // leaves 10.
  if (g.dbMaxBuyPosition >= g.dbMinPerAmount && g.dbMaxBuyPosition <= g.dbMaxPerAmount) upper = g.dbMaxBuyPosition;
  const double held = std::strtod(m_strQuantity.c_str(), nullptr);
  for (double q : QuantitySeries(g.dbMinPerAmount, g.dbStepAmount, upper).values) {
    const std::string text = FormatDecimal(true, q, 2);
    reverse->AddItem(text, text);
    // The small tolerance keeps the full held quantity in the list despite rounding: 0.1 added
    // three times is slightly more than 0.3.
    if (close != nullptr && q <= held + 1e-9) close->AddItem(text, text);
  }
  reverse->SetTitle("0");
}

LRESULT CDuiCloseDlg::OnClick(const std::string& name) {
  if (name == "closebtn") return SendOrder(), 1;
  return 0;
}

void CDuiCloseDlg::ShowResultView(bool back, const std::string& text) {
  Show("order", back);
  Show("result", !back);
  if (!back) SetText("结果", text);
  if (back) Enable("closebtn", true);
}

void CDuiCloseDlg::SendOrder() {
  const stuSessionUser user = m_pSession->UserCopy();
  const std::string& type = user.strType;
  const int64_t memberId = user.iMemberId;
  std::string sellPrice, buyPrice;
  int decimals;
  {
    // Both prices and the decimals are copied under one lock, so they belong to the same quote;
    // the lock must be free again before the confirmation waits for the user.
    std::lock_guard<base::CriticalSection> view(m_csView);
    sellPrice = m_strSellPrice;
    buyPrice = m_strBuyPrice;
    decimals = m_goods.iMinDecimal;
  }
  const std::string sellWord = Skin("[SELL]");
  // A buy position is closed by selling, at the sell price.
  const bool closeBySell = m_strDirection != sellWord;
  const std::string priceText = closeBySell ? sellPrice : buyPrice;
  const std::string quantityText = Text("comboboxnum");
  m_strQuantity = quantityText;
  const int64_t userId = UserId();

  stuOrderTicket ticket;
  // For type "1" the user is the owner of the order. For other types the owner is the member id,
  // and the user appears as operator.
  ticket.iUid = type == "1" ? userId : memberId;
  ticket.szGoodsCode = m_strCode;
  ticket.eTradeType = kTradeClose;
  ticket.iClientPrice = ParsePriceTicks(priceText, decimals);
  ticket.iOrdersn = std::strtoll(m_strOrderNo.c_str(), nullptr, 10);
  TakeDeviation(ticket);
  ticket.dbOrderAmount = std::strtod(quantityText.c_str(), nullptr);
  // A hidden control counts as 0, so its leftover text cannot add a reverse order.
  const double reverse = Control("Order_FSJC") != nullptr && Control("Order_FSJC")->GetVisible()
                             ? std::strtod(Text("Order_FSJC").c_str(), nullptr)
                             : 0;
  if (reverse > 1e-8) ticket.dbBackhandAmount = reverse;
  ticket.eOperatorType = kOperatorPc;
  // Type "1" with strTypeD "0" is the one case where the member id is the operator; the order
  // still belongs to the user.
  ticket.iOperatorId = type == "1" && user.strTypeD == "0" ? memberId : userId;

  const bool confirmed = ConfirmSend([&] {
    const auto line = [this](const std::string& key, const std::string& value) {
      return "\n\r" + Skin(key) + "：" + value;
    };
    // The prompt shows the same price and quantity texts the ticket was built from, even if the
    // quote moves while the user decides.
    return Skin("[ClosePrompt]") + line("[GOODSNAME]", m_strCode) + line("[CLOSE]价格", priceText) +
           line("[CLOSE]数量", quantityText) + line("[Direction_BS]", closeBySell ? sellWord : Skin("[BUY]"));
  });
  if (!confirmed) return;
  // Disabled after the user agrees, so a declined confirmation leaves the button usable.
  Enable("closebtn", false);
  SendTicket(type == "1" ? E_OrderSend::Place : E_OrderSend::PlaceForClient, ticket);
}
