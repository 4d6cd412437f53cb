/*
 * Runs an order form whose orders are first parked in a book and later sent singly or as a batch.
 * The timer refreshes the form from the code box, and quotes fill an empty price. Adding an order
 * validates the form, puts the order into the book and redraws the grid from it. Sending copies
 * the chosen orders out of the book and turns them into tickets, while removing changes the book
 * and redraws. The book has its own recursive lock, separate from m_cs, which guards the last
 * code.
 */
#include "pages/JyNode5.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "base/CriticalSection.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {

std::string Now() {
  const std::time_t t = std::time(nullptr);
  // localtime_r writes into this local struct, so concurrent callers do not share the static
  // buffer that localtime uses.
  std::tm now{};
  localtime_r(&t, &now);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y:%m:%d %H:%M:%S", &now);
  return buf;
}
}  // namespace

CJyNode5::CJyNode5() : m_cells(OrderPageQuoteCells(5)) {}

CJyNode5* CJyNode5::GetInstance() {
  static CJyNode5* instance = new CJyNode5();
  return instance;
}

void CJyNode5::InitCtrls() {
  for (const char* name : {kBuyRadio, "Jy_n5_d1_t4", "Jy_n5_d1_t5", "Jy_n5_d1_t6", kCodeBox, kNameEdit, kPriceEdit,
                           kMaxEdit, kQtyEdit, kGrid})
    AddCtrl(name);
  for (const auto& cell : m_cells.All()) AddCtrl(cell);
  SetDisabled(kMaxEdit, true);
  SetDisabled(kNameEdit, true);
}

std::string CJyNode5::GetCurCode() const {
  std::lock_guard<std::mutex> lock(m_cs);
  return m_strLastCode;
}

void CJyNode5::OnTimerCode(bool windowActive) {
  // Gets the last code before RefreshForm replaces it, so that newly typed text can still be told
  // from the old.
  TypeAhead(kCodeBox, GetCurCode(), windowActive);
  RefreshForm("");
}

void CJyNode5::RefreshForm(const std::string& codeArg) {
  if (m_pStore == nullptr) return;
  const std::string typed = codeArg.empty() ? GetText(kCodeBox) : codeArg;
  const auto goods = m_pStore->FindGoods(typed);
  // Known goods are tracked under the code from the goods table, unknown ones under the text as
  // typed.
  const std::string code = goods ? goods->ssGoodsCode : typed;
  const bool changed = TakeNewCode(m_cs, m_strLastCode, code);
  if (!goods) {
    // The fields are emptied once per change, not on each tick, so that input is not wiped while
    // the code is still incomplete.
    if (changed) {
      for (const char* edit : {kNameEdit, kPriceEdit, kMaxEdit, kQtyEdit}) SetText(edit, "");
      ResetQuoteBox(*this, m_cells, kGreyCell);
    }
    return;
  }
  // Replaces the typed text by the goods' own code when the two differ.
  if (auto* box = Ctrl<CDuiComboBox>(kCodeBox); box && !SameCode(box->GetEditText(), code)) box->SetTitle(code);
  SetText(kNameEdit, goods->ssGoodsName);
  if (auto* buy = Ctrl<CDuiRadioButton>(kBuyRadio)) {
    // Without a price box the -1 stays and unreadable text gives 0; both fall under the limit
    // below and leave the maximum blank.
    double price = -1;
    if (HasCtrl(kPriceEdit) && !ParseTypedNumber(GetText(kPriceEdit), price)) price = 0;
    if (buy->GetCheck()) {
      const double balance = m_pStore->Fund().iBalance;
      // Only whole lots that the funds pay for: the maximum is cut down, never rounded up.
      if (balance <= 0.0001) SetText(kMaxEdit, "0.00");
      else if (price <= 0.0001) SetText(kMaxEdit, "");
      else SetText(kMaxEdit, FormatPrice(std::floor(CalcMaxQuantity(&*goods, balance, price)), "0", 0));
    } else {
      SetText(kMaxEdit, FormatPrice(std::floor(m_pStore->GetHoldAmount(code)), "0", 0));
    }
  }
  m_pStore->PushQuoteToOrderPage(code, changed ? 1 : 0);
}

void CJyNode5::SetCodePrice(const std::string& code, const std::string& price) {
  // Has to be worked out before the box is overwritten, as afterwards the codes would always
  // match.
  const bool changed = !SameCode(GetText(kCodeBox), code);
  if (changed) ResetQuoteBox(*this, m_cells, 0xFFDEDEDE);
  SetText(kCodeBox, code);
  // On a new code even an empty price is written, so the old goods' price disappears and the next
  // quote can fill in a fresh one. With the same code an empty argument keeps what is there.
  if (HasCtrl(kPriceEdit) && (changed || !price.empty() || GetText(kPriceEdit).empty())) SetText(kPriceEdit, price);
}

void CJyNode5::OnQuote(const stuSlQuoteRow& row) {
  // Checked against the box rather than the last code, which OnRadio may just have cleared.
  if (m_pStore == nullptr || !SameCode(row.strCode, GetText(kCodeBox))) return;
  const auto goods = m_pStore->FindGoods(row.strCode);
  if (!goods) return;
  FillQuoteBox(*this, m_cells, row.quote, *goods);
  // A last price of 0 is not taken over, and a price already in the box wins over the quote.
  if (HasCtrl(kPriceEdit) && GetText(kPriceEdit).empty() && row.quote.uiLast != 0) {
    const int d = IsPriceDecimals(goods->iMinDecimal) ? goods->iMinDecimal : 0;
    SetText(kPriceEdit, FormatPrice(TicksToPrice(row.quote.uiLast, d), "0", d));
  }
}

int CJyNode5::OnQuoteClick(const std::string& cell) {
  const std::string text = GetText(cell);
  if (!text.empty() && text != kNoQuote) SetText(kPriceEdit, text);
  return 0;
}

int CJyNode5::OnRadio(const std::string&) {
  if (auto* buy = Ctrl<CDuiRadioButton>(kBuyRadio)) {
    SetDirectionLabels(buy->GetCheck() != FALSE);
    std::lock_guard<std::mutex> lock(m_cs);
    m_strLastCode.clear();  // the next step recomputes the maximum and renews the quote
  }
  return 1;
}

void CJyNode5::SetDirectionLabels(bool buy) {
  // The three labels change together or not at all.
  if (!HasCtrl("Jy_n5_d1_t4") || !HasCtrl("Jy_n5_d1_t5") || !HasCtrl("Jy_n5_d1_t6")) return;
  SetText("Jy_n5_d1_t4", buy ? "买入价格" : "卖出价格");
  SetText("Jy_n5_d1_t5", buy ? "可买数量" : "可卖数量");
  SetText("Jy_n5_d1_t6", buy ? "买入数量" : "卖出数量");
}

int CJyNode5::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return 0;
  GridItemInfo cell;
  // Column 1 holds the goods code, as FillList writes it.
  if (!grid->GetCellInfo(row, 1, cell)) return 0;
  SetCodePrice(cell.title, "");
  return 0;
}

int CJyNode5::AddPreOrder() {
  SPreOrder order;
  order.code = GetText(kCodeBox);
  // Unreadable text becomes 0, which the check below turns into a message instead of a parked
  // order.
  if (HasCtrl(kPriceEdit) && !ParseTypedNumber(GetText(kPriceEdit), order.price)) order.price = 0;
  if (std::fabs(order.price) < 0.0001) {
    Tell("请输入正确的价格.");
    return 0;
  }
  if (HasCtrl(kQtyEdit) && !ParseTypedNumber(GetText(kQtyEdit), order.quantity)) order.quantity = 0;
  if (std::fabs(order.quantity) < 0.0001) {
    Tell("请输入正确的数量.");
    return 0;
  }
  order.direction = IsRadioChecked(kBuyRadio) ? 'b' : 's';
  order.time = Now();
  m_book.Add(order);
  RefreshList();
  return 1;
}

void CJyNode5::LoadPreOrders() {
  if (m_pStore != nullptr && m_pStore->m_pComm != nullptr && m_pStore->m_pComm->Session() != nullptr) {
    CDataProcess& session = *m_pStore->m_pComm->Session();
    // The path has to be set before Load, which otherwise works with whatever file the book
    // already had.
    m_book.SetFile(session.WarnIniPath());
  }
  m_book.Load();
  RefreshList();
}

void CJyNode5::RemovePreOrders(const std::vector<int64_t>& ids) {
  // Ids that match nothing leave the grid, and with it the user's ticks, untouched.
  if (m_book.Remove(ids) > 0) RefreshList();
}

void CJyNode5::RefreshList() {
  // Held over the whole refill so that the list cannot change between two rows. The lock is
  // recursive because SendPreOrders and SendPreOrder call in here while holding it. The order is
  // book first, then grid rows; taking them the other way round elsewhere could deadlock.
  std::lock_guard<std::recursive_mutex> book(m_book.Lock());
  RefillGrid(kGrid, [&] {
    int row = 0;
    for (const SPreOrder& order : m_book.List()) row += FillList(row, order);
  });
}

int CJyNode5::FillList(int row, const SPreOrder& order) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr) return 0;
  const auto goods = m_pStore->FindGoods(order.code);
  // An order for unknown goods gets no row and returns 0, so the next order takes its place
  // without a gap. It remains in the book.
  if (!goods) return 0;
  const int d = IsPriceDecimals(goods->iMinDecimal) ? goods->iMinDecimal : 0;
  const std::string cells[] = {
      std::to_string(order.id),
      goods->ssGoodsCode,
      goods->ssGoodsName,
      GetDirectionText(order.direction),
      std::isfinite(order.price) ? FormatPrice(order.price, "0", d) : kNoQuote,
      std::isfinite(order.quantity) ? FormatPrice(order.quantity, "0", 0) : kNoQuote,
      order.time,
  };
  InsertGridRow(*grid, row, cells);
  return 1;
}

// Two switches give four cases: selected picks the ticked rows or the whole book, remove deletes
// them or sends them.
void CJyNode5::SendPreOrders(bool selected, bool remove) {
  std::vector<SPreOrder> chosen;
  {
    std::lock_guard<std::recursive_mutex> lock(m_book.Lock());
    if (selected) {
      if (!HasCtrl(kGrid)) return;
      // The orders are copied, so the batch stays usable once the lock is gone. Ids no longer in
      // the book are skipped.
      for (int id : TickedIds())
        if (auto order = m_book.Find(id)) chosen.push_back(*order);
    } else {
      chosen = m_book.List();
    }
    if (remove) {
      if (selected) {
        std::vector<int64_t> ids;
        for (const SPreOrder& order : chosen) ids.push_back(order.id);
        m_book.Remove(ids);
      } else {
        m_book.Clear();
      }
      RefreshList();
      return;
    }
  }
  // The batch goes out after the lock is released; the orders stay parked until its answer.
  SendBatch(chosen);
}

void CJyNode5::SendPreOrder(int id, bool remove) {
  if (remove) {
    std::lock_guard<std::recursive_mutex> lock(m_book.Lock());
    m_book.Remove({id});
    RefreshList();
    return;
  }
  const auto order = m_book.Find(id);
  // A single order is checked here already, so nothing is attempted for unknown goods or a damaged
  // entry.
  if (!order || m_pStore == nullptr || !m_pStore->FindGoods(order->code) || !order->Sendable()) return;
  SendBatch({*order});
}

bool CJyNode5::SendBatch(const std::vector<SPreOrder>& chosen) {
  if (chosen.empty() || m_pStore == nullptr) return false;
  int64_t uid = 0, operatorId = 0;
  Identity(uid, operatorId);
  std::vector<stuSlOrderTicket> batch;
  for (const SPreOrder& order : chosen) {
    const auto goods = m_pStore->FindGoods(order.code);
    if (!goods || !order.Sendable()) continue;  // unknown goods or damaged entry: never sent
    // The reference is valid only until the next emplace_back may move the vector's storage, so it
    // must not be kept beyond this pass.
    stuSlOrderTicket& ticket = batch.emplace_back();
    ticket.iUid = uid;
    ticket.iOperatorId = operatorId;
    ticket.szGoodsCode = order.code;
    ticket.eDirection = order.direction == 'b' ? kOrderBuy : kOrderSell;
    ticket.eOperatorType = kOperatorPc;
    // The price travels as a whole number of ticks: 12.34 with two decimals becomes 1234.
    ticket.iOrderPrice =
        RoundToTicks(IsPriceDecimals(goods->iMinDecimal) ? goods->iMinDecimal : 0, order.price);
    ticket.dbOrderAmount = static_cast<double>(RoundToTicks(0, order.quantity));
    // Carries the book's id along, which links the ticket to its parked order.
    ticket.szSerialNumber = std::to_string(order.id);
  }
  return Sent(CSlRequests(*m_pStore).SendPreOrders(batch));
}

std::vector<int> CJyNode5::TickedIds() const {
  std::vector<int> ids;
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return ids;
  // Keeps the row numbers valid between fetching the ticked rows and reading their ids from column
  // 0.
  std::lock_guard<std::recursive_mutex> rows(grid->RowLock());
  for (int row : grid->GetCheckedRows()) ids.push_back(std::atoi(grid->GetSubItemText(row, 0).c_str()));
  return ids;
}
