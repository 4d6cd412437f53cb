// The listing store's grids, panel and lists. Rows go in at the top, so a map
// walked in ascending order shows newest first; a row whose goods or group
// the store does not know is left out. Texts from the server go into cells as
// they are, never through a format.
#include <string>

#include "TradeFrame.h"
#include "session/DataProcess.h"
#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"

namespace {
constexpr uint32_t kComboTextColor = 0xFF001423u;

// The number of a row and its buttons, as unsigned decimal.
std::string RowNumber(int64_t v) { return std::to_string(static_cast<uint64_t>(v)); }
std::string Dec(double v, int64_t d) { return FormatDecimal(false, v, static_cast<int>(d)); }
std::string Ticks(double v, int d) { return FormatTicks("0.00", v, d); }

stuLtButton ImageButton(const std::string& name, const char* pos, const char* image, bool disabled = false) {
  stuLtButton b;
  b.name = name;
  b.pos = pos;
  b.image = image;
  b.disabled = disabled;
  return b;
}

stuLtButton FileButton(const std::string& name, const char* pos, const char* tooltip) {
  stuLtButton b;
  b.name = name;
  b.pos = pos;
  b.imageFile = "skins\\simage\\edit1.png";
  b.tooltip = tooltip;
  return b;
}

bool CanCancel(int status) { return status == '1' || status == '7'; }

// Holds a grid's row lock for the writing of one row.
class RowLock {
 public:
  explicit RowLock(CLtGrid& grid) : m_grid(grid) { m_grid.LockRows(); }
  ~RowLock() { m_grid.UnlockRows(); }
  RowLock(const RowLock&) = delete;
  RowLock& operator=(const RowLock&) = delete;

 private:
  CLtGrid& m_grid;
};

std::string TrimmedText(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}
}  // namespace

// --- Main-window grids ---

std::optional<CLtDataStore::stuRowNames> CLtDataStore::RowNames(const std::string& code, bool needGroup) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  auto goods = m_mapGoods.find(code);
  if (goods == m_mapGoods.end()) return std::nullopt;
  stuRowNames names{goods->second.ssGoodsName, {}};
  if (needGroup) {
    const stuLtGoodsGroup* group = GroupOf(goods->second.iGroupId);
    if (group == nullptr) return std::nullopt;
    names.group = group->szGroupName;
  }
  return names;
}

std::optional<std::string> CLtDataStore::GroupName(int64_t id) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  const stuLtGoodsGroup* group = GroupOf(id);
  if (group == nullptr) return std::nullopt;
  return group->szGroupName;
}

void CLtDataStore::FillOrderGrid() {
  const auto grid = FindGrid("Order1_GP");
  if (grid == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csOrder);
  grid->ClearItems();
  for (const auto& [number, order] : m_mapOrder) AddOrderRow(*grid, order);
}

void CLtDataStore::AddOrderRow(CLtGrid& grid, const stuLtOrder& o) {
  const auto names = RowNames(o.szGoodsCode, true);
  if (!names) return;
  const std::string n = RowNumber(o.iOrdersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStWT" + n, "15, 5, 35, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItemButton(r, 1, ImageButton("BtnDetailWT" + n, "30, 5, 50, -5", "skin:IDB_Btn_Detail"));
  grid.SetSubItemButton(r, 2, ImageButton("BtnCHD" + n, "30, 5, 50, -5", "skin:IDB_Btn_CHD", !CanCancel(o.eOrderStatus)));
  grid.SetSubItem(r, 3, n);
  grid.SetSubItem(r, 4, names->group);
  grid.SetSubItem(r, 5, o.szGoodsCode);
  grid.SetSubItem(r, 6, names->goods);
  grid.SetSubItem(r, 7, GetListingSideText(o.eDirection, o.eListingType));
  grid.SetSubItem(r, 8, Dec(o.iOrderPrice, o.iMinDecimal));
  grid.SetSubItem(r, 9, Dec(o.dbOrderAmount, 0));
  grid.SetSubItem(r, 10, Dec(o.dbTradeAmount, 0));
  grid.SetSubItem(r, 11, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 12, o.szOrderTime);
  grid.SetSubItem(r, 13, o.szEndDate);
}

void CLtDataStore::FillCounterOfferGrid() {
  const auto grid = FindGrid("Order7_GP");
  if (grid == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csOrder);
  grid->ClearItems();
  for (const auto& [number, order] : m_mapCounterOffer) AddCounterOfferRow(*grid, order);
}

void CLtDataStore::AddCounterOfferRow(CLtGrid& grid, const stuLtOrder& o) {
  const auto names = RowNames(o.szGoodsCode, false);
  if (!names) return;
  const std::string n = RowNumber(o.iOrdersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStHJ" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItemButton(r, 1,
                        ImageButton("BtnCHD_HJ" + n, "30, 5, 50, -5", "skin:IDB_Btn_CHD", !CanCancel(o.eOrderStatus)));
  grid.SetSubItem(r, 2, n);
  grid.SetSubItem(r, 3, RowNumber(o.iOpponentOrderSn));
  grid.SetSubItem(r, 4, o.szGoodsCode);
  grid.SetSubItem(r, 5, names->goods);
  grid.SetSubItem(r, 6, GetListingSideText(o.eDirection, o.eListingType));
  grid.SetSubItem(r, 7, Dec(o.iOpponnentPrice, o.iMinDecimal));
  grid.SetSubItem(r, 8, Dec(o.iOpponnentAmount, 0));
  grid.SetSubItem(r, 9, Dec(o.iOrderPrice, o.iMinDecimal));
  grid.SetSubItem(r, 10, Dec(o.dbOrderAmount, 0));
  grid.SetSubItem(r, 11, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 12, GetLtOrderStatusText(o.eOrderStatus));
  grid.SetSubItem(r, 13, o.szOrderTime);
}

void CLtDataStore::FillTradeGrid() {
  const auto grid = FindGrid("Order2_GP");
  if (grid == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csHolder);
  grid->ClearItems();
  for (const auto& [number, holder] : m_mapHolder) AddHolderRow(*grid, holder);
}

void CLtDataStore::AddHolderRow(CLtGrid& grid, const stuLtOrder& o) {
  const auto names = RowNames(o.szGoodsCode, true);
  if (!names) return;
  const std::string n = RowNumber(o.iHoldersn);
  RowLock rows(grid);
  const int r = grid.InsertRow(0);
  grid.SetSubItemButton(r, 0, ImageButton("BtnQStCHC" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItem(r, 1, n);
  grid.SetSubItem(r, 2, names->group);
  grid.SetSubItem(r, 3, o.szGoodsCode);
  grid.SetSubItem(r, 4, names->goods);
  grid.SetSubItem(r, 5, GetListingSideText(o.eDirection, o.eListingType));
  grid.SetSubItem(r, 6, Dec(o.iTradePrice, o.iMinDecimal));
  grid.SetSubItem(r, 7, Dec(o.dbTradeAmount, 0));
  grid.SetSubItem(r, 8, Dec(o.iBail, 2));
  grid.SetSubItem(r, 9, Dec(o.iCharge, 2));
  grid.SetSubItem(r, 10, o.eDirection == 's' ? Dec(o.iTradeFunds, 2) : "");
  grid.SetSubItem(r, 11, o.eDirection == 'b' ? Dec(o.iTradeFunds, 2) : "");
  grid.SetSubItem(r, 12, o.szTradeTime);
}

void CLtDataStore::FillDeliveryGrid() {
  const auto grid = FindGrid("Order3_GP");
  if (grid == nullptr) return;
  int64_t userId;
  {
    std::lock_guard<CriticalSection> lock(m_session.m_csData);
    userId = ParseTradeUserId(m_session.m_strUserId);
  }
  std::lock_guard<CriticalSection> lock(m_csDelivery);
  grid->ClearItems();
  for (const auto& [number, delivery] : m_mapDelivery) AddDeliveryRow(*grid, delivery, userId);
}

void CLtDataStore::AddDeliveryRow(CLtGrid& grid, const stuLtDelivery& d, int64_t userId) {
  const auto names = RowNames(d.szGoodsCode, true);
  if (!names) return;
  // The session keeps the user id in 32 bits, sign-extended; the buyer id
  // arrives in 64, so both are compared as the session keeps them.
  const bool buyer = static_cast<int32_t>(static_cast<uint32_t>(userId)) ==
                     static_cast<int32_t>(static_cast<uint32_t>(d.iBuyUid));
  const int s = d.chDeliveryStauts;
  const bool canAct = buyer ? (s == '1' || s == '3' || s == '5') : (s == '2' || s == '4');
  const std::string n = RowNumber(d.iDeliverysn);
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
  grid.SetSubItem(r, 2, names->group);
  grid.SetSubItem(r, 3, d.szGoodsCode);
  grid.SetSubItem(r, 4, names->goods);
  grid.SetSubItem(r, 5, (buyer ? "买方" : "卖方") + GetListingOperationText(buyer ? d.eBuyListingType : d.eSellListingType));
  grid.SetSubItem(r, 6, Dec(d.iDeliveryPrice, d.iMinDecimal));
  grid.SetSubItem(r, 7, Dec(d.dbDeliveryAmount, 2));
  grid.SetSubItem(r, 8, d.ssDeliveryDate);
  grid.SetSubItem(r, 9, Dec(buyer ? d.iBuyCharge : d.iSellCharge, 2));
  grid.SetSubItem(r, 10, Dec(buyer ? d.iBuyBail : d.iSellBail, 2));
  grid.SetSubItem(r, 11, buyer ? d.ssSellUserAccount : d.ssBuyUserAccount);
  grid.SetSubItem(r, 12, Dec(d.iDeliveryFunds, 2));
  grid.SetSubItem(r, 13, GetLtDeliveryStatusText(s));
}

void CLtDataStore::FillListingQuotes(int side) {
  if (side != 0 && side != 1) return;
  std::lock_guard<CriticalSection> lock(m_csListing);
  ResetQuoteGrid("GP_QuoteL");
  const auto grid = FindGrid("GP_QuoteL");
  if (grid == nullptr) return;
  for (const auto& [number, listing] : side == 0 ? m_mapBuyListing : m_mapSellListing) FillListingRow(*grid, listing);
}

void CLtDataStore::FillListingRow(CLtGrid& grid, const stuLtListOrder& l) {
  const auto names = RowNames(l.szGoodsCode, true);
  if (!names) return;
  const std::string n = RowNumber(l.iOrderSn);
  RowLock rows(grid);
  const int r = grid.InsertRow(m_nListingRows);
  ++m_nListingRows;
  grid.SetSubItem(r, 0, std::to_string(r + 1));
  grid.SetSubItemButton(r, 1, ImageButton("BtnQStQ" + n, "30, 5, 50, -5", "skin:IDB_Btn_ZLBZ"));
  grid.SetSubItemButton(r, 2, ImageButton("BtnGPDetail" + n, "30, 5, 50, -5", "skin:IDB_Btn_Detail"));
  grid.SetSubItemButton(
      r, 3, ImageButton("BtnDelist" + n, "10, 5, 30, -5", "skin:IDB_Btn_Delist", l.eOrderStatus == '2' || l.eOrderStatus == '3'));
  grid.SetSubItem(r, 4, n);
  grid.SetSubItem(r, 5, names->group);
  grid.SetSubItem(r, 6, l.szGoodsCode);
  grid.SetSubItem(r, 7, names->goods);
  grid.SetSubItem(r, 8, Dec(l.iOrderPrice, l.iMinDecimal));
  grid.SetSubItem(r, 9, Dec(l.dbOrderAmount, 0));
  grid.SetSubItem(r, 10, Dec(l.dbRemainAmount, 0));
  grid.SetSubItem(r, 11, Dec(l.dbMinTradeAmount, 0));
  grid.SetSubItem(r, 12, GetLtOrderStatusText(l.eOrderStatus));
  grid.SetSubItem(r, 13, l.szOrderTime);
}

void CLtDataStore::FillGoodsQuoteRow(int index, const stuLtGoodsQuote& q) {
  const auto grid = FindGrid("GP_QuoteS");
  if (grid == nullptr) return;
  const std::string group = GroupName(q.iGroupId).value_or("");
  stuLtButton request = FileButton("BtnGpReq" + q.ssGoodsCode, "10, 5, 30, -5", "");
  request.tooltip.clear();
  RowLock rows(*grid);
  const int r = grid->InsertRow(index);
  grid->SetSubItem(r, 0, std::to_string(index + 1));
  grid->SetSubItemButton(r, 1, request);
  grid->SetSubItem(r, 2, group);
  grid->SetSubItem(r, 3, q.ssGoodsCode);
  grid->SetSubItem(r, 4, q.ssGoodsName);
  grid->SetSubItem(r, 5, Dec(q.iHigh, q.iMinDecimal));
  grid->SetSubItem(r, 6, Dec(q.iLow, q.iMinDecimal));
  grid->SetSubItem(r, 7, Dec(q.iNew, q.iMinDecimal));
  grid->SetSubItem(r, 8, Dec(q.iLastReckonPrice, q.iMinDecimal));
  grid->SetSubItem(r, 9, Dec(q.dbAmount, 0));
  grid->SetSubItem(r, 10, Dec(q.iFunds, 2));
}

void CLtDataStore::AddGoodsRow(const stuLtGoods& g) {
  const auto grid = FindGrid("Order4_GP");
  if (grid == nullptr) return;
  const auto group = GroupName(g.iGroupId);
  if (!group) return;
  RowLock rows(*grid);
  const int r = grid->InsertRow(0);
  grid->SetSubItem(r, 0, *group);
  grid->SetSubItem(r, 1, g.ssGoodsCode);
  grid->SetSubItem(r, 2, g.ssGoodsName);
  grid->SetSubItem(r, 3, Ticks(g.dbMinPerAmount, 2));
  grid->SetSubItem(r, 4, Ticks(g.dbMaxPerAmount, 2));
  grid->SetSubItem(r, 5, Ticks(g.dbStepAmount, 2));
  grid->SetSubItem(r, 6, Ticks(g.iValidateDay, 0));
  grid->SetSubItem(r, 7, g.szStartTime);
}

void CLtDataStore::AddFundFlowRow(const stuFundFlow& f) {
  const auto grid = FindGrid("Order5_GP");
  if (grid == nullptr) return;
  const std::string type = GetLtFundFlowTypeText(f.eFundFlowType, m_session.m_pShell);
  RowLock rows(*grid);
  const int r = grid->InsertRow(0);
  grid->SetSubItem(r, 0, f.szChangeTime);
  grid->SetSubItem(r, 1, Dec(f.iChangeFund, 2));
  grid->SetSubItem(r, 2, Dec(f.iBalance, 2));
  grid->SetSubItem(r, 3, type);
  grid->SetSubItem(r, 4, std::to_string(f.iChangeSn));
  grid->SetSubItem(r, 5, f.szRemark);
}

void CLtDataStore::FillInOutRow(CLtGrid& grid, int row, const stuLtInOutFund& b) {
  if (row < 0) return;
  const bool outgoing = b.eInoutType == '4' || b.eInoutType == '6';
  grid.SetSubItem(row, 0, b.ssApplyTime);
  grid.SetSubItem(row, 1, GetLtInOutTypeCell(b.eInoutType, m_session.m_pShell));
  grid.SetSubItem(row, 2, Ticks(static_cast<double>(outgoing ? -b.iAmount : b.iAmount), 2));
  grid.SetSubItem(row, 3, GetLtInOutStatusCell(b.eExchStatus));
  grid.SetSubItem(row, 4, b.ssAuditTime);
  grid.SetSubItem(row, 5, std::to_string(b.iExchSn));
  grid.SetSubItem(row, 6, b.ssBankMsg);
}

void CLtDataStore::AddInOutRow(const stuLtInOutFund& b) {
  const auto grid = FindGrid("Order6_GP");
  if (grid == nullptr) return;
  RowLock rows(*grid);
  FillInOutRow(*grid, grid->InsertRow(0), b);
}

void CLtDataStore::UpdateInOutRow(const stuLtInOutFund& b) {
  const auto grid = FindGrid("Order6_GP");
  if (grid == nullptr) return;
  RowLock rows(*grid);
  const std::string serial = std::to_string(b.iExchSn);
  const int count = grid->GetRowCount();
  for (int r = 0; r < count; ++r) {
    if (TrimmedText(grid->GetSubItemText(r, 5)) == serial) {
      FillInOutRow(*grid, r, b);
      return;
    }
  }
}

void CLtDataStore::ClearGrid(const std::string& name) {
  if (const auto grid = FindGrid(name)) grid->ClearItems();
}

void CLtDataStore::ResetQuoteGrid(const std::string& name) {
  const auto grid = FindGrid(name);
  if (grid == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csListing);
  grid->ClearItems();
  m_nListingRows = 0;
}

// --- Fund panel and group combos ---

void CLtDataStore::FillFundPanel() {
  int displayMode;
  {
    std::lock_guard<CriticalSection> lock(m_session.m_csData);
    displayMode = m_session.m_iFundDisplayMode;
  }
  const stuLtUserFund f = GetFund();
  double opening = f.iOpenBalance;
  if (displayMode != 0) opening += f.iOutFunds + f.iInFunds + f.iCharge + f.iPl + f.iFpl;
  char first[64];
  std::snprintf(first, sizeof first, "%.02f", opening);
  const std::pair<const char*, std::string> texts[] = {
      {"GP_Fund1_Date", first},
      {"GP_Fund2_Date", Dec(f.iUsed, 2)},
      {"GP_Fund3_Date", Dec(f.iFreeze, 2)},
      {"GP_Fund4_Date", Dec(f.iBalance + f.iFpl, 2)},
      {"GP_Fund5_Date", Dec(f.iBalance + f.iUsed + f.iFreeze + f.iFpl + 1e-8, 2)},
  };
  for (const auto& [name, text] : texts) {
    if (const auto control = FindControl(name); control && control->AsText()) control->AsText()->SetText(text);
  }
}

void CLtDataStore::FillGroupFilter() {
  const auto control = FindControl("FindComb_PZ");
  CLtCombo* combo = control ? control->AsCombo() : nullptr;
  if (combo == nullptr) return;
  std::vector<std::string> names;
  {
    std::lock_guard<CriticalSection> lock(m_csMarket);
    for (const auto& [id, group] : m_mapGoodsGroup) names.push_back(group.szGroupName);
  }
  combo->ClearItems();
  combo->AddItem("不限", "0", kComboTextColor);
  for (std::size_t i = 0; i < names.size(); ++i) combo->AddItem(names[i], std::to_string(i + 1), kComboTextColor);
  combo->SetComboValue("0");
}

void CLtDataStore::FillGoodsGroupCombo(CLtCombo* combo) {
  if (combo == nullptr) return;
  std::vector<std::string> names;
  {
    std::lock_guard<CriticalSection> lock(m_csMarket);
    for (const auto& [id, group] : m_mapGoodsGroup) names.push_back(group.szGroupName);
  }
  combo->ClearItems();
  for (std::size_t i = 0; i < names.size(); ++i) combo->AddItem(names[i], std::to_string(i), kComboTextColor);
}

// --- Lists of the open dialogs ---

void CLtDataStore::FillAddressList() {
  CallDialog("dlg_AddrManage", [this](CLtDialog& dialog) {
    CLtGrid* grid = dialog.FindGrid("Addr_Info");
    if (grid == nullptr) return;
    std::lock_guard<CriticalSection> lock(m_csStore);
    RowLock rows(*grid);
    grid->ClearItems();
    for (const auto& [key, a] : m_mapAddress) {
      const std::string id = std::to_string(a.iID);
      const int r = grid->InsertRow(-1);
      grid->SetSubItem(r, 0, id);
      grid->SetSubItem(r, 1, a.szContactPerson);
      grid->SetSubItem(r, 2, a.szTel);
      grid->SetSubItem(r, 3, a.szAddress);
      grid->SetSubItem(r, 4, a.szZipCode);
      grid->SetSubItemButton(r, 5, FileButton("btn_Set" + id, "10, 5, 30, -5", "设为默认地址"));
      grid->SetSubItemButton(r, 5, FileButton("btn_Modify" + id, "30, 5, 50, -5", "修改地址"));
      grid->SetSubItemButton(r, 5, FileButton("btn_del" + id, "50, 5, 70, -5", "删除地址"));
    }
  });
}

void CLtDataStore::FillDickerList() {
  CallDialog("dlg_OrderGpDetail", [this](CLtDialog& dialog) {
    const std::optional<stuLtShownListing> shown = dialog.ShownListing();
    CLtGrid* grid = dialog.FindGrid("Order_HJ");
    if (!shown || grid == nullptr) return;
    // Counter-offers are the listing owner's to accept, while the listing can
    // still trade: opened from one of the user's own orders, untraded or partly traded.
    const bool canAccept = shown->iViewMode == 2 && CanCancel(shown->eOrderStatus);
    std::lock_guard<CriticalSection> lock(m_csDicker);
    RowLock rows(*grid);
    grid->ClearItems();
    auto offers = m_mapDicker.find(shown->iOrderSn);
    if (offers == m_mapDicker.end()) return;
    for (const auto& [number, o] : offers->second) {
      const std::string n = RowNumber(o.iOrdersn);
      const int r = grid->InsertRow(0);
      grid->SetSubItem(r, 0, n);
      grid->SetSubItem(r, 1, Dec(o.iOrderPrice, o.iMinDecimal));
      grid->SetSubItem(r, 2, Dec(o.dbOrderAmount, 0));
      grid->SetSubItem(r, 3, Dec(o.dbTradeAmount, 0));
      grid->SetSubItemButton(r, 4, ImageButton("BtnCHJ" + n, "5, 5, 30, -5", "skin:IDB_Btn_JG", !canAccept));
    }
  });
}
