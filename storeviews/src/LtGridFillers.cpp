/*
 * Turns the store's records into grid rows, panel texts and combo items. A main-window fill finds
 * its control by name in the registry, formats the fields and writes them to fixed columns, with
 * the grid's row lock held while a row is built; a name that is unknown or of another kind makes
 * the call do nothing. m_cs guards the registry and the listing row count, and is taken before the
 * row lock where both are held. Button names end in the record's number or code, so buttons of
 * different records differ. The dialog lists use the same helpers on grids the dialog itself
 * finds.
 */
#include "storeviews/LtGridFillers.h"

#include <cstdio>
#include <mutex>

#include "session/DataProcess.h"
#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"

namespace {
// The top byte is alpha, so this colour is opaque.
constexpr uint32_t kComboTextColor = 0xFF001423u;

// The number of a row and its buttons, as unsigned decimal.
std::string RowNumber(int64_t v) { return std::to_string(static_cast<uint64_t>(v)); }
std::string Dec(double v, int64_t d) { return FormatDecimal(false, v, static_cast<int>(d)); }
std::string Ticks(double v, int d) { return FormatTicks("0.00", v, d); }

// Sets image and leaves imageFile and skin empty, as stuLtButton asks for exactly one of them;
// CDuiLtGrid skips the empty ones when it builds the button.
stuLtButton ImageButton(const std::string& name, const char* pos, const char* image, bool disabled = false) {
  stuLtButton b;
  b.name = name;
  b.pos = pos;
  b.image = image;
  b.disabled = disabled;
  return b;
}

// The picture is the same for each caller, so name, position and tooltip are what tell these
// buttons apart.
stuLtButton FileButton(const std::string& name, const char* pos, const char* tooltip) {
  stuLtButton b;
  b.name = name;
  b.pos = pos;
  b.imageFile = "skins\\simage\\edit1.png";
  b.tooltip = tooltip;
  return b;
}

// Holds a grid's row lock for the writing of one row.
class RowLock {
 public:
  // A row index is good only while no other thread inserts above it. Without the lock, an insert
  // at the top between two cell writes would send the later cells to the wrong record. Grid calls
  // made meanwhile may lock again, which the re-enterable lock allows.
  explicit RowLock(CLtGrid& grid) : m_grid(grid) { m_grid.LockRows(); }
  ~RowLock() { m_grid.UnlockRows(); }
  // A copy would unlock a second time for a single lock.
  RowLock(const RowLock&) = delete;
  RowLock& operator=(const RowLock&) = delete;

 private:
  CLtGrid& m_grid;
};

// Cuts blanks at both ends: for two spaces, "42" and a line end, first is 2 and last is 3, so two
// characters are kept.
std::string TrimmedText(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Empty or all blank; substr would throw if it were given npos as its start.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Shows the rows again, each through addRow; nothing when the grid is absent.
template <class Row, class AddRow>
void RefillGrid(const std::shared_ptr<CLtGrid>& grid, const std::vector<Row>& rows, AddRow addRow) {
  if (grid == nullptr) return;
  // Locking is left to addRow, which takes the row lock once for each row.
  grid->ClearItems();
  // The row writers insert at index 0, so each row pushes the earlier ones down: 1, 2, 3 comes out
  // as 3, 2, 1.
  for (const Row& row : rows) addRow(*grid, row);
}

// An item's value is its position plus firstValue. With 1, two names get "1" and "2", which leaves
// "0" free for the filter's own first entry; with 0 they get "0" and "1".
void FillGroupItems(CLtCombo& combo, const std::vector<std::string>& names, int firstValue) {
  for (std::size_t i = 0; i < names.size(); ++i)
    combo.AddItem(names[i], std::to_string(i + firstValue), kComboTextColor);
}
}  // namespace

// --- Registry ---

void CLtGridFillers::RegisterControl(const std::string& name, std::shared_ptr<CLtControl> control) {
  // Keeps null out of the map, so a null from FindControl means just one thing: the name is
  // unknown.
  if (name.empty() || control == nullptr) return;
  std::lock_guard<base::CriticalSection> lock(m_cs);
  m_mapControl[name] = std::move(control);
}

// The shared pointer is copied under the lock. The caller can go on using the control after the
// lock is released, even if another thread registers a replacement meanwhile.
std::shared_ptr<CLtControl> CLtGridFillers::FindControl(const std::string& name) {
  std::lock_guard<base::CriticalSection> lock(m_cs);
  auto it = m_mapControl.find(name);
  return it != m_mapControl.end() ? it->second : nullptr;
}

std::shared_ptr<CLtGrid> CLtGridFillers::FindGrid(const std::string& name) {
  std::shared_ptr<CLtControl> control = FindControl(name);
  CLtGrid* grid = control ? control->AsGrid() : nullptr;
  // Shares the control's ownership, so the grid lives as long as the pointer.
  return grid != nullptr ? std::shared_ptr<CLtGrid>(std::move(control), grid) : nullptr;
}

CLtGridFillers& LtGridFillersOf(CLtDataStore& store) {
  static std::mutex installing;
  // Makes the check and the installation one step; otherwise two threads registering first
  // controls could each install fillers, and the controls entered in the first would be lost with
  // it.
  std::lock_guard<std::mutex> lock(installing);
  if (auto fillers = std::dynamic_pointer_cast<CLtGridFillers>(store.Views())) return *fillers;
  // Reached when the store has no views or views of another type; the new fillers take their place
  // in both cases.
  auto fillers = std::make_shared<CLtGridFillers>(store);
  store.SetViews(fillers);
  return *fillers;
}

// --- Main-window grids ---

void CLtGridFillers::FillOrderGrid(const std::vector<stuLtOrderRow>& orders) {
  RefillGrid(FindGrid("Order1_GP"), orders, AddOrderRow);
}

void CLtGridFillers::AddOrderRow(CLtGrid& grid, const stuLtOrderRow& row) {
  const stuLtOrder& o = row.record;
  // The number passes through unsigned 64 bits, so a serial of -1 would show as
  // 18446744073709551615.
  const std::string n = RowNumber(o.iOrdersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStWT" + n, "15, 5, 35, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItemButton(r, 1, ImageButton("BtnDetailWT" + n, "30, 5, 50, -5", "skin:IDB_Btn_Detail"));
  // Enabled only while LtOrderIsOpen holds for the status; other orders keep the button, but
  // disabled.
  grid.SetSubItemButton(r, 2, ImageButton("BtnCHD" + n, "30, 5, 50, -5", "skin:IDB_Btn_CHD", !LtOrderIsOpen(o.eOrderStatus)));
  grid.SetSubItem(r, 3, n);
  grid.SetSubItem(r, 4, row.groupName);
  grid.SetSubItem(r, 5, o.szGoodsCode);
  grid.SetSubItem(r, 6, row.goodsName);
  grid.SetSubItem(r, 7, GetListingSideText(o.eDirection, o.eListingType));
  // Prices take the decimals of the record itself, amounts are shown with none.
  grid.SetSubItem(r, 8, Dec(o.iOrderPrice, o.iMinDecimal));
  grid.SetSubItem(r, 9, Dec(o.dbOrderAmount, 0));
  grid.SetSubItem(r, 10, Dec(o.dbTradeAmount, 0));
  grid.SetSubItem(r, 11, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 12, o.szOrderTime);
  grid.SetSubItem(r, 13, o.szEndDate);
}

void CLtGridFillers::FillCounterOfferGrid(const std::vector<stuLtOrderRow>& orders) {
  RefillGrid(FindGrid("Order7_GP"), orders, AddCounterOfferRow);
}

void CLtGridFillers::AddCounterOfferRow(CLtGrid& grid, const stuLtOrderRow& row) {
  const stuLtOrder& o = row.record;
  const std::string n = RowNumber(o.iOrdersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStHJ" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItemButton(r, 1,
                        ImageButton("BtnCHD_HJ" + n, "30, 5, 50, -5", "skin:IDB_Btn_CHD", !LtOrderIsOpen(o.eOrderStatus)));
  grid.SetSubItem(r, 2, n);
  grid.SetSubItem(r, 3, RowNumber(o.iOpponentOrderSn));
  grid.SetSubItem(r, 4, o.szGoodsCode);
  grid.SetSubItem(r, 5, row.goodsName);
  grid.SetSubItem(r, 6, GetListingSideText(o.eDirection, o.eListingType));
  // The opponent's price and amount in columns 7 and 8 stand before the order's own in 9 and 10,
  // as the two order numbers do in columns 3 and 2 the other way round.
  grid.SetSubItem(r, 7, Dec(o.iOpponnentPrice, o.iMinDecimal));
  grid.SetSubItem(r, 8, Dec(o.iOpponnentAmount, 0));
  grid.SetSubItem(r, 9, Dec(o.iOrderPrice, o.iMinDecimal));
  grid.SetSubItem(r, 10, Dec(o.dbOrderAmount, 0));
  grid.SetSubItem(r, 11, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 12, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 13, o.szOrderTime);
}

void CLtGridFillers::FillTradeGrid(const std::vector<stuLtOrderRow>& holders) {
  RefillGrid(FindGrid("Order2_GP"), holders, AddHolderRow);
}

void CLtGridFillers::AddHolderRow(CLtGrid& grid, const stuLtOrderRow& row) {
  const stuLtOrder& o = row.record;
  // Keyed by the holder number, not by the order number that the two order grids use.
  const std::string n = RowNumber(o.iHoldersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStCHC" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItem(r, 1, n);
  grid.SetSubItem(r, 2, row.groupName);
  grid.SetSubItem(r, 3, o.szGoodsCode);
  grid.SetSubItem(r, 4, row.goodsName);
  grid.SetSubItem(r, 5, GetListingSideText(o.eDirection, o.eListingType));
  grid.SetSubItem(r, 6, Dec(o.iTradePrice, o.iMinDecimal));
  grid.SetSubItem(r, 7, Dec(o.dbTradeAmount, 0));
  grid.SetSubItem(r, 8, Dec(o.iBail, 2));
  grid.SetSubItem(r, 9, Dec(o.iCharge, 2));
  // The direction picks one of two columns for the same funds: 's' fills column 10 and leaves 11
  // empty, 'b' does the reverse, and another value leaves both empty.
  grid.SetSubItem(r, 10, o.eDirection == 's' ? Dec(o.iTradeFunds, 2) : "");
  grid.SetSubItem(r, 11, o.eDirection == 'b' ? Dec(o.iTradeFunds, 2) : "");
  grid.SetSubItem(r, 12, o.szTradeTime);
}

void CLtGridFillers::FillDeliveryGrid(const std::vector<stuLtDeliveryRow>& deliveries, int64_t userId) {
  // RefillGrid passes on only the grid and the row, so the lambda carries the user id, which
  // decides the side a row is shown from.
  RefillGrid(FindGrid("Order3_GP"), deliveries,
             [userId](CLtGrid& grid, const stuLtDeliveryRow& row) { AddDeliveryRow(grid, row, userId); });
}

// Shows a delivery from the user's side: the buyer's if the buyer id matches, else the seller's.
// Only the lower 32 bits count, so 4294967291 and -5 are the same user.
void CLtGridFillers::AddDeliveryRow(CLtGrid& grid, const stuLtDeliveryRow& row, int64_t userId) {
  const stuLtDelivery& d = row.record;
  // The session keeps the user id in 32 bits, sign-extended; the buyer id
  // arrives in 64, so both are compared as the session keeps them.
  const bool buyer = static_cast<int32_t>(static_cast<uint32_t>(userId)) ==
                     static_cast<int32_t>(static_cast<uint32_t>(d.iBuyUid));
  const int s = d.chDeliveryStauts;
  // The two sides take turns: the buyer acts at 1, 3 and 5, the seller at 2 and 4. At '2' the
  // buyer still sees the button with the status as its title, but cannot press it.
  const bool canAct = buyer ? (s == '1' || s == '3' || s == '5') : (s == '2' || s == '4');
  const std::string n = RowNumber(d.iDeliverysn);
  // Built by hand because it uses a skin and a title, which neither button helper sets. It fills
  // the whole cell.
  stuLtButton step;
  step.name = "BtnJG" + n;
  step.pos = "0, 0, -0, -0";
  step.skin = "skin:IDB_BT_CHART";
  step.textColor = "FFFFFF";
  step.title = GetLtDeliveryStatusText(s);
  step.disabled = !canAct;
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, step);
  grid.SetSubItem(r, 1, n);
  grid.SetSubItem(r, 2, row.groupName);
  grid.SetSubItem(r, 3, d.szGoodsCode);
  grid.SetSubItem(r, 4, row.goodsName);
  grid.SetSubItem(r, 5, (buyer ? "买方" : "卖方") + GetListingOperationText(buyer ? d.eBuyListingType : d.eSellListingType));
  grid.SetSubItem(r, 6, Dec(d.iDeliveryPrice, d.iMinDecimal));
  grid.SetSubItem(r, 7, Dec(d.dbDeliveryAmount, 2));
  grid.SetSubItem(r, 8, d.ssDeliveryDate);
  grid.SetSubItem(r, 9, Dec(buyer ? d.iBuyCharge : d.iSellCharge, 2));
  grid.SetSubItem(r, 10, Dec(buyer ? d.iBuyBail : d.iSellBail, 2));
  // The other party's account, whereas the charge and bail above are the user's own.
  grid.SetSubItem(r, 11, buyer ? d.ssSellUserAccount : d.ssBuyUserAccount);
  grid.SetSubItem(r, 12, Dec(d.iDeliveryFunds, 2));
  grid.SetSubItem(r, 13, GetLtDeliveryStatusText(s));
}

void CLtGridFillers::FillListingRow(const stuLtListingRow& row) {
  const auto grid = FindGrid("GP_QuoteL");
  if (grid == nullptr) return;
  const stuLtListOrder& l = row.record;
  const std::string n = RowNumber(l.iOrderSn);
  // Held from reading the count to raising it, so two callers cannot insert at the same position
  // and ResetQuoteGrid cannot empty the grid in between.
  std::lock_guard<base::CriticalSection> counting(m_cs);
  RowLock rows(*grid);
  // Goes below the rows counted so far instead of on top: with two rows counted, the new one gets
  // index 2 and shows the number 3.
  const int r = grid->InsertRow(m_nListingRows);
  ++m_nListingRows;
  grid->SetSubItem(r, 0, std::to_string(r + 1));
  grid->SetSubItemButton(r, 1, ImageButton("BtnQStQ" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid->SetSubItemButton(r, 2, ImageButton("BtnGPDetail" + n, "30, 5, 50, -5", "skin:IDB_Btn_Detail"));
  // Disabled for statuses '2' and '3' alone; the order grids ask LtOrderIsOpen instead.
  grid->SetSubItemButton(
      r, 3, ImageButton("BtnDelist" + n, "10, 5, 30, -5", "skin:IDB_Btn_Delist", l.eOrderStatus == '2' || l.eOrderStatus == '3'));
  grid->SetSubItem(r, 4, n);
  grid->SetSubItem(r, 5, row.groupName);
  grid->SetSubItem(r, 6, l.szGoodsCode);
  grid->SetSubItem(r, 7, row.goodsName);
  grid->SetSubItem(r, 8, Dec(l.iOrderPrice, l.iMinDecimal));
  grid->SetSubItem(r, 9, Dec(l.dbOrderAmount, 0));
  grid->SetSubItem(r, 10, Dec(l.dbRemainAmount, 0));
  grid->SetSubItem(r, 11, Dec(l.dbMinTradeAmount, 0));
  grid->SetSubItem(r, 12, GetLtOrderStatusText(l.eOrderStatus));
  grid->SetSubItem(r, 13, l.szOrderTime);
}

void CLtGridFillers::FillGoodsQuoteRow(int index, const stuLtGoodsQuote& q, const std::string& groupName) {
  const auto grid = FindGrid("GP_QuoteS");
  if (grid == nullptr) return;
  stuLtButton request = FileButton("BtnGpReq" + q.ssGoodsCode, "10, 5, 30, -5", "");
  request.tooltip.clear();
  RowLock rows(*grid);
  const int r = grid->InsertRow(index);
  // The number comes from the caller's index, not from r, so quotes must arrive in ascending order
  // on an emptied grid. Index 5 on an empty grid would be appended as the first row, yet numbered
  // 6.
  grid->SetSubItem(r, 0, std::to_string(index + 1));
  grid->SetSubItemButton(r, 1, request);
  grid->SetSubItem(r, 2, groupName);
  grid->SetSubItem(r, 3, q.ssGoodsCode);
  grid->SetSubItem(r, 4, q.ssGoodsName);
  grid->SetSubItem(r, 5, Dec(q.iHigh, q.iMinDecimal));
  grid->SetSubItem(r, 6, Dec(q.iLow, q.iMinDecimal));
  grid->SetSubItem(r, 7, Dec(q.iNew, q.iMinDecimal));
  grid->SetSubItem(r, 8, Dec(q.iLastReckonPrice, q.iMinDecimal));
  grid->SetSubItem(r, 9, Dec(q.dbAmount, 0));
  grid->SetSubItem(r, 10, Dec(q.iFunds, 2));
}

void CLtGridFillers::AddGoodsRow(const stuLtGoods& g, const std::string& groupName) {
  const auto grid = FindGrid("Order4_GP");
  if (grid == nullptr) return;
  RowLock rows(*grid);
  // Goods already listed are not looked for; a second call for the same goods adds a second row.
  const int r = grid->InsertRow(0);
  grid->SetSubItem(r, 0, groupName);
  grid->SetSubItem(r, 1, g.ssGoodsCode);
  grid->SetSubItem(r, 2, g.ssGoodsName);
  grid->SetSubItem(r, 3, Ticks(g.dbMinPerAmount, 2));
  grid->SetSubItem(r, 4, Ticks(g.dbMaxPerAmount, 2));
  grid->SetSubItem(r, 5, Ticks(g.dbStepAmount, 2));
  grid->SetSubItem(r, 6, Ticks(g.iValidateDay, 0));
  grid->SetSubItem(r, 7, g.szStartTime);
}

void CLtGridFillers::AddFundFlowRow(const stuFundFlow& f) {
  const auto grid = FindGrid("Order5_GP");
  if (grid == nullptr) return;
  const std::string type = GetLtFundFlowTypeText(f.eFundFlowType, m_store.Session().m_pShell);
  RowLock rows(*grid);
  const int r = grid->InsertRow(0);
  grid->SetSubItem(r, 0, f.szChangeTime);
  grid->SetSubItem(r, 1, Dec(f.iChangeFund, 2));
  grid->SetSubItem(r, 2, Dec(f.iBalance, 2));
  grid->SetSubItem(r, 3, type);
  grid->SetSubItem(r, 4, std::to_string(f.iChangeSn));
  grid->SetSubItem(r, 5, f.szRemark);
}

// Writes all cells of one row, for a new record and for a changed one alike, so both end up with
// the same form. The caller holds the row lock.
void CLtGridFillers::FillInOutRow(CLtGrid& grid, int row, const stuLtInOutFund& b) {
  // AddInOutRow passes InsertRow's result straight in, so a negative index ends here with no cell
  // written.
  if (row < 0) return;
  const bool outgoing = b.eInoutType == '4' || b.eInoutType == '6';
  grid.SetSubItem(row, 0, b.ssApplyTime);
  grid.SetSubItem(row, 1, GetLtInOutTypeCell(b.eInoutType, m_store.Session().m_pShell));
  // Types '4' and '6' turn the sign: an amount of 500 is shown as -500 for them and as 500 for the
  // others.
  grid.SetSubItem(row, 2, Ticks(static_cast<double>(outgoing ? -b.iAmount : b.iAmount), 2));
  grid.SetSubItem(row, 3, GetLtInOutStatusCell(b.eExchStatus));
  grid.SetSubItem(row, 4, b.ssAuditTime);
  // UpdateInOutRow finds the row again by this text in column 5, so the column and the conversion
  // must stay the same in both places.
  grid.SetSubItem(row, 5, std::to_string(b.iExchSn));
  grid.SetSubItem(row, 6, b.ssBankMsg);
}

void CLtGridFillers::AddInOutRow(const stuLtInOutFund& b) {
  const auto grid = FindGrid("Order6_GP");
  if (grid == nullptr) return;
  RowLock rows(*grid);
  FillInOutRow(*grid, grid->InsertRow(0), b);
}

void CLtGridFillers::UpdateInOutRow(const stuLtInOutFund& b) {
  const auto grid = FindGrid("Order6_GP");
  if (grid == nullptr) return;
  // One lock covers search and rewrite, so the row found is the row written.
  RowLock rows(*grid);
  const std::string serial = std::to_string(b.iExchSn);
  const int count = grid->GetRowCount();
  // The first match is rewritten. A serial that is not in the grid changes nothing; the record is
  // not added.
  for (int r = 0; r < count; ++r) {
    if (TrimmedText(grid->GetSubItemText(r, 5)) == serial) {
      FillInOutRow(*grid, r, b);
      return;
    }
  }
}

// Does not touch the listing row count; the grid filled by FillListingRow needs ResetQuoteGrid,
// which does.
void CLtGridFillers::ClearGrid(const std::string& name) {
  if (const auto grid = FindGrid(name)) grid->ClearItems();
}

void CLtGridFillers::ResetQuoteGrid(const std::string& name) {
  const auto grid = FindGrid(name);
  if (grid == nullptr) return;
  // Emptying and zeroing share the lock that FillListingRow counts under. A row slipped in between
  // the two would be shown but missing from the count.
  std::lock_guard<base::CriticalSection> counting(m_cs);
  grid->ClearItems();
  m_nListingRows = 0;
}

// --- Fund panel and group combos ---

void CLtGridFillers::FillFundPanel(const stuLtUserFund& f, int displayMode) {
  double opening = f.iOpenBalance;
  // The movements are added with their own signs, so an outflow must arrive negative to lower the
  // figure. Opening 1000 with out -200, in 500, charge -5, iPl 30 and iFpl 10 gives 1335.
  if (displayMode != 0) opening += f.iOutFunds + f.iInFunds + f.iCharge + f.iPl + f.iFpl;
  char first[64];
  // A huge double printed this way can run past 300 digits; snprintf cuts the text to fit the
  // buffer.
  std::snprintf(first, sizeof first, "%.02f", opening);
  // The 1e-8 in the last sum is far below a cent; it lifts a total that binary rounding left just
  // under its decimal value.
  const std::pair<const char*, std::string> texts[] = {
      {"GP_Fund1_Date", first},
      {"GP_Fund2_Date", Dec(f.iUsed, 2)},
      {"GP_Fund3_Date", Dec(f.iFreeze, 2)},
      {"GP_Fund4_Date", Dec(f.iBalance + f.iFpl, 2)},
      {"GP_Fund5_Date", Dec(f.iBalance + f.iUsed + f.iFreeze + f.iFpl + 1e-8, 2)},
  };
  // A text that is not registered is skipped by itself, and the others are still written.
  for (const auto& [name, text] : texts) {
    if (const auto control = FindControl(name); control && control->AsText()) control->AsText()->SetText(text);
  }
}

void CLtGridFillers::FillGroupFilter(const std::vector<std::string>& groupNames) {
  const auto control = FindControl("FindComb_PZ");
  CLtCombo* combo = control ? control->AsCombo() : nullptr;
  if (combo == nullptr) return;
  combo->ClearItems();
  combo->AddItem("不限", "0", kComboTextColor);
  FillGroupItems(*combo, groupNames, 1);
  // Chosen by value once the items exist. Each refill falls back to "不限" (no limit), whatever
  // group was selected before.
  combo->SetComboValue("0");
}

void FillGoodsGroupCombo(CLtCombo* combo, CLtDataStore& store) {
  if (combo == nullptr) return;
  const std::vector<std::string> names = store.GoodsGroupNames();
  combo->ClearItems();
  // Value "0" is the first group here, while in the group filter it means no limit.
  FillGroupItems(*combo, names, 0);
}

// --- Lists of the open dialogs ---

void CLtGridDialog::ShowAddresses(const std::vector<stuLtAddress>& addresses) {
  CLtGrid* grid = FindGrid("Addr_Info");
  if (grid == nullptr) return;
  // Unlike RefillGrid, holds one lock over the clearing and all rows, so a thread that takes the
  // row lock never meets a half-filled list.
  RowLock rows(*grid);
  grid->ClearItems();
  for (const stuLtAddress& a : addresses) {
    const std::string id = std::to_string(a.iID);
    // Appends, so addresses keep the order they came in, while the offers below go in at the top.
    const int r = grid->InsertRow(-1);
    grid->SetSubItem(r, 0, id);
    grid->SetSubItem(r, 1, a.szContactPerson);
    grid->SetSubItem(r, 2, a.szTel);
    grid->SetSubItem(r, 3, a.szAddress);
    grid->SetSubItem(r, 4, a.szZipCode);
    // Three buttons share column 5 side by side, at 10 to 30, 30 to 50 and 50 to 70. The grid must
    // therefore add to the cell and not replace what it holds.
    grid->SetSubItemButton(r, 5, FileButton("btn_Set" + id, "10, 5, 30, -5", "设为默认地址"));
    grid->SetSubItemButton(r, 5, FileButton("btn_Modify" + id, "30, 5, 50, -5", "修改地址"));
    grid->SetSubItemButton(r, 5, FileButton("btn_del" + id, "50, 5, 70, -5", "删除地址"));
  }
}

void CLtGridDialog::ShowDickerOffers(const std::vector<stuLtOrder>& offers, bool canAccept) {
  CLtGrid* grid = FindGrid("Order_HJ");
  if (grid == nullptr) return;
  RowLock rows(*grid);
  grid->ClearItems();
  for (const stuLtOrder& o : offers) {
    const std::string n = RowNumber(o.iOrdersn);
    const int r = grid->InsertRow(0);
    grid->SetSubItem(r, 0, n);
    grid->SetSubItem(r, 1, Dec(o.iOrderPrice, o.iMinDecimal));
    grid->SetSubItem(r, 2, Dec(o.dbOrderAmount, 0));
    grid->SetSubItem(r, 3, Dec(o.dbTradeAmount, 0));
    // Offers are listed whether or not they can be accepted; canAccept only decides if the button
    // works.
    grid->SetSubItemButton(r, 4, ImageButton("BtnCHJ" + n, "5, 5, 30, -5", "skin:IDB_Btn_JG", !canAccept));
  }
}
