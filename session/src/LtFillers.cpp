// The listing store's fillers: each gathers copies of its records, with the
// goods' and groups' names they show, and hands them to the main window's
// views or posts them to the open dialog. A record whose goods or group the
// store does not know is left out. The views are called under the lock of
// the map they show, so that two refills of one grid never interleave.
#include <string>

#include "session/DataProcess.h"
#include "session/LtDataStore.h"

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

std::vector<std::string> CLtDataStore::GoodsGroupNames() {
  std::vector<std::string> names;
  std::lock_guard<CriticalSection> lock(m_csMarket);
  for (const auto& [id, group] : m_mapGoodsGroup) names.push_back(group.szGroupName);
  return names;
}

template <class Record>
std::vector<stuLtNamedRow<Record>> CLtDataStore::NamedRows(const std::map<int64_t, Record>& records, bool needGroup) {
  std::vector<stuLtNamedRow<Record>> rows;
  for (const auto& [number, record] : records)
    if (auto names = RowNames(record.szGoodsCode, needGroup)) rows.push_back({record, names->goods, names->group});
  return rows;
}

// --- Main-window grids ---

void CLtDataStore::FillOrderGrid() {
  const auto views = Views();
  if (views == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csOrder);
  views->FillOrderGrid(NamedRows(m_mapOrder, true));
}

void CLtDataStore::FillCounterOfferGrid() {
  const auto views = Views();
  if (views == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csOrder);
  views->FillCounterOfferGrid(NamedRows(m_mapCounterOffer, false));
}

void CLtDataStore::FillTradeGrid() {
  const auto views = Views();
  if (views == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csHolder);
  views->FillTradeGrid(NamedRows(m_mapHolder, true));
}

void CLtDataStore::FillDeliveryGrid() {
  const auto views = Views();
  if (views == nullptr) return;
  const int64_t userId = m_session.StoreUserId();
  std::lock_guard<CriticalSection> lock(m_csDelivery);
  views->FillDeliveryGrid(NamedRows(m_mapDelivery, true), userId);
}

void CLtDataStore::FillListingQuotes(int side) {
  if (side != 0 && side != 1) return;
  std::lock_guard<CriticalSection> lock(m_csListing);
  ResetQuoteGrid("GP_QuoteL");
  for (const auto& [number, listing] : side == 0 ? m_mapBuyListing : m_mapSellListing) FillListingRow(listing);
}

void CLtDataStore::FillListingRow(const stuLtListOrder& listing) {
  const auto views = Views();
  if (views == nullptr) return;
  const auto names = RowNames(listing.szGoodsCode, true);
  if (!names) return;
  std::lock_guard<CriticalSection> lock(m_csListing);
  views->FillListingRow({listing, names->goods, names->group});
}

void CLtDataStore::FillGoodsQuoteRow(int index, const stuLtGoodsQuote& quote) {
  if (const auto views = Views()) views->FillGoodsQuoteRow(index, quote, GroupName(quote.iGroupId).value_or(""));
}

void CLtDataStore::AddGoodsRow(const stuLtGoods& goods) {
  const auto views = Views();
  if (views == nullptr) return;
  if (const auto group = GroupName(goods.iGroupId)) views->AddGoodsRow(goods, *group);
}

void CLtDataStore::AddFundFlowRow(const stuFundFlow& flow) {
  if (const auto views = Views()) views->AddFundFlowRow(flow);
}

void CLtDataStore::AddInOutRow(const stuLtInOutFund& record) {
  if (const auto views = Views()) views->AddInOutRow(record);
}

void CLtDataStore::UpdateInOutRow(const stuLtInOutFund& record) {
  if (const auto views = Views()) views->UpdateInOutRow(record);
}

void CLtDataStore::ClearGrid(const std::string& name) {
  if (const auto views = Views()) views->ClearGrid(name);
}

void CLtDataStore::ResetQuoteGrid(const std::string& name) {
  const auto views = Views();
  if (views == nullptr) return;
  std::lock_guard<CriticalSection> lock(m_csListing);
  views->ResetQuoteGrid(name);
}

// --- Fund panel and group filter ---

void CLtDataStore::FillFundPanel() {
  const auto views = Views();
  if (views == nullptr) return;
  int displayMode;
  {
    std::lock_guard<CriticalSection> lock(m_session.m_csData);
    displayMode = m_session.m_iFundDisplayMode;
  }
  views->FillFundPanel(GetFund(), displayMode);
}

void CLtDataStore::FillGroupFilter() {
  if (const auto views = Views()) views->FillGroupFilter(GoodsGroupNames());
}

// --- Lists of the open dialogs ---

void CLtDataStore::FillAddressList() {
  std::vector<stuLtAddress> addresses;
  {
    std::lock_guard<CriticalSection> lock(m_csStore);
    for (const auto& [key, address] : m_mapAddress) addresses.push_back(address);
  }
  PostToDialog("dlg_AddrManage", [addresses = std::move(addresses)](CLtDialog& d) { d.ShowAddresses(addresses); });
}

std::vector<stuLtOrder> CLtDataStore::DickerOffers(int64_t listingNumber) {
  std::vector<stuLtOrder> offers;
  std::lock_guard<CriticalSection> lock(m_csDicker);
  const auto it = m_mapDicker.find(listingNumber);
  if (it != m_mapDicker.end())
    for (const auto& [number, offer] : it->second) offers.push_back(offer);
  return offers;
}

void CLtDataStore::FillDickerList() {
  // Which listing the dialog shows is the dialog's to say, on its own thread:
  // the offers of that one listing are copied there.
  PostToDialog("dlg_OrderGpDetail", [this](CLtDialog& d) {
    const std::optional<stuLtShownListing> shown = d.ShownListing();
    if (!shown) return;
    // Counter-offers are the listing owner's to accept, while the listing can
    // still trade: opened from one of the user's own orders, untraded or partly traded.
    const bool canAccept = shown->iViewMode == 2 && LtOrderIsOpen(shown->eOrderStatus);
    d.ShowDickerOffers(DickerOffers(shown->iOrderSn), canAccept);
  });
}
