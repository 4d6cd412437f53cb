/*
 * Looks up the listing market's goods, groups, orders, deliveries, addresses and funds, and passes
 * answers to open dialogs. Separate locks guard separate groups of maps, and the public lookups
 * return copies made under the lock, so a result stays usable when the maps change. Dialogs are
 * registered by name; an answer is posted to the dialog's window and checks there that the dialog
 * is still registered. Session fields are read or set under the session's own data lock.
 */
#include "session/LtDataStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <utility>

#include "session/DataProcess.h"
#include "session/WindowPost.h"

namespace {
// A number text of the grids and dialogs: decimal, all 64 bits, signed or as
// the row buttons write it (unsigned); nothing for an empty text or one that
// is no number.
std::optional<int64_t> NumberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  int64_t value = 0;
  // The whole text has to be used up, so "12a" and " 12" are turned down.
  if (auto [p, ec] = std::from_chars(text.data(), end, value); ec == std::errc() && p == end) return value;
  // Reached by values too large for the signed type. "18446744073709551615" becomes -1, the same
  // 64 bits in the signed form that the maps use as key.
  uint64_t unsignedValue = 0;
  if (auto [p, ec] = std::from_chars(text.data(), end, unsignedValue); ec == std::errc() && p == end)
    return static_cast<int64_t>(unsignedValue);
  return std::nullopt;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Bytes go to tolower as unsigned char, because negative values, which Chinese text can give as
  // plain char, are not allowed there.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

CLtDataStore* CLtDataStore::GetInstance() {
  // Made on the first call and never deleted, so it can still be used while other static objects
  // are destroyed at exit.
  static CLtDataStore* const store = new CLtDataStore(*CDataProcess::GetInstance());
  return store;
}

CLtDataStore::CLtDataStore(CDataProcess& session) : m_session(session) {}

// One registration of a dialog. Its lock is held while a posted answer calls
// the dialog, and the dialog is forgotten under it, so that no answer reaches
// a dialog that has been unregistered, whichever thread unregisters it.
struct CLtDataStore::stuDialogEntry {
  std::mutex mutex;
  CLtDialog* dialog;  // null once unregistered
  // Set before the entry enters the map and not changed afterwards, so posting reads it without
  // the entry's mutex.
  CWindowPost* window;
};

void CLtDataStore::SetViews(std::shared_ptr<CLtStoreViews> views) {
  std::lock_guard<CriticalSection> lock(m_csViews);
  m_pViews = std::move(views);
}

// The returned pointer keeps the views alive for the caller even if SetViews replaces them
// meanwhile.
std::shared_ptr<CLtStoreViews> CLtDataStore::Views() {
  std::lock_guard<CriticalSection> lock(m_csViews);
  return m_pViews;
}

void CLtDataStore::RegisterDialog(const std::string& name, CLtDialog* handler) {
  if (name.empty() || handler == nullptr) return;
  auto entry = std::make_shared<stuDialogEntry>();
  entry->dialog = handler;
  entry->window = handler->Window();
  std::shared_ptr<stuDialogEntry> replaced;
  {
    std::lock_guard<CriticalSection> lock(m_csDialogs);
    // A second registration under the same name takes over. The old entry is silenced below, so
    // answers already posted for it are dropped.
    replaced = std::exchange(m_mapDialog[name], std::move(entry));
  }
  // The map's lock is released before the entry's mutex is taken. A running answer holds that
  // mutex and may itself post, which needs the map's lock; holding both here could deadlock.
  if (replaced) {
    std::lock_guard<std::mutex> lock(replaced->mutex);
    replaced->dialog = nullptr;
  }
}

void CLtDataStore::UnregisterDialog(const std::string& name) {
  std::shared_ptr<stuDialogEntry> entry;
  {
    std::lock_guard<CriticalSection> lock(m_csDialogs);
    auto it = m_mapDialog.find(name);
    if (it == m_mapDialog.end()) return;
    entry = std::move(it->second);
    m_mapDialog.erase(it);
  }
  // Waits for an answer that is just calling the dialog. The mutex is not recursive, so a dialog
  // must not unregister its own name from inside such a call.
  std::lock_guard<std::mutex> lock(entry->mutex);
  entry->dialog = nullptr;
}

// False means that nobody is registered or there is no window; otherwise the result is that of the
// window's Post.
bool CLtDataStore::PostToDialog(const std::string& name, std::function<void(CLtDialog&)> fn) {
  std::lock_guard<CriticalSection> lock(m_csDialogs);
  auto it = m_mapDialog.find(name);
  if (it == m_mapDialog.end() || it->second->window == nullptr) return false;
  // The posted function shares the entry, which therefore outlives its removal from the map; the
  // null test then turns a late answer into nothing.
  return it->second->window->Post([entry = it->second, fn = std::move(fn)] {
    std::lock_guard<std::mutex> called(entry->mutex);
    if (entry->dialog != nullptr) fn(*entry->dialog);
  });
}

std::optional<stuLtGoods> CLtDataStore::FindGoods(const std::string& code) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  auto it = m_mapGoods.find(code);
  if (it == m_mapGoods.end()) return std::nullopt;
  return it->second;
}

std::optional<stuLtGoods> CLtDataStore::FindGoodsByName(const std::string& name) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  // Names are not keys, so the map is walked in code order and the first match wins.
  for (const auto& [code, goods] : m_mapGoods)
    if (SameIgnoringCase(goods.ssGoodsName, name)) return goods;
  return std::nullopt;
}

// Takes no lock and returns a pointer into the map: the caller must hold m_csMarket for the call
// and for as long as it uses the pointer.
const stuLtGoodsGroup* CLtDataStore::GroupOf(int64_t id) const {
  // Keyed by the id of the answer; a group's own id is what is asked for.
  auto it = m_mapGoodsGroup.find(id);
  // The direct hit counts only if the group's own id agrees. A group with id 9 stored under key 5
  // is found by the walk when 9 is asked for, and is not returned for 5.
  if (it != m_mapGoodsGroup.end() && it->second.iGroupId == id) return &it->second;
  for (const auto& [key, group] : m_mapGoodsGroup)
    if (group.iGroupId == id) return &group;
  return nullptr;
}

std::optional<stuLtGoodsGroup> CLtDataStore::FindGoodsGroup(int64_t id) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  const stuLtGoodsGroup* group = GroupOf(id);
  if (group == nullptr) return std::nullopt;
  return *group;
}

std::optional<stuLtGoodsGroup> CLtDataStore::FindGoodsGroupByName(const std::string& name) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  for (const auto& [key, group] : m_mapGoodsGroup)
    if (SameIgnoringCase(group.szGroupName, name)) return group;
  return std::nullopt;
}

std::optional<stuLtGoodsGroup> CLtDataStore::FindGoodsGroupByCode(const std::string& code) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  for (const auto& [key, group] : m_mapGoodsGroup)
    if (group.szGroupCode == code) return group;
  return std::nullopt;
}

void CLtDataStore::GetGoodsAttributes(const std::string& code, std::map<std::string, stuLtAttribute>& out) {
  // Cleared before the early returns, so the caller does not see attributes of goods asked for
  // earlier.
  out.clear();
  std::lock_guard<CriticalSection> lock(m_csMarket);
  if (m_mapAttribute.empty() || m_mapGoods.empty()) return;
  auto goods = m_mapGoods.find(code);
  if (goods == m_mapGoods.end()) return;
  auto enter = [&](const std::string& piece) {
    auto it = m_mapAttribute.find(piece);
    if (it != m_mapAttribute.end()) out[piece] = it->second;
  };
  // A comma at the very start does not split: such a list is looked up whole.
  std::string rest = goods->second.szIdAttribute;
  // "3,7,12" is looked up as "3", "7" and "12". The loop also stops when a comma comes to the
  // front midway: "3,,7" gives "3" and then ",7" as one piece.
  for (std::size_t comma = rest.find(','); comma != std::string::npos && comma > 0; comma = rest.find(',')) {
    enter(rest.substr(0, comma));
    rest.erase(0, comma + 1);
  }
  if (!rest.empty()) enter(rest);
}

std::string CLtDataStore::ShowQualityDetail(const std::string& code, const std::string& values, int mode) {
  CSessionShell* shell;
  {
    std::lock_guard<CriticalSection> lock(m_session.m_csData);
    // Only the pointer is read under the lock; the shell is called after its release, so its work
    // does not hold up the session's data.
    shell = m_session.m_pShell;
  }
  // Without a shell the values come back unchanged.
  return shell != nullptr ? shell->ShowQualityDetail(code, values, mode != 0) : values;
}

std::optional<stuLtAddress> CLtDataStore::FindAddress(int64_t id, bool fallback) {
  stuLtAddress found;
  {
    std::lock_guard<CriticalSection> lock(m_csStore);
    if (m_mapAddress.empty()) return std::nullopt;
    auto it = m_mapAddress.find(static_cast<uint64_t>(id));
    // An exact match leaves the session's default address alone; only the fallback changes it.
    if (it != m_mapAddress.end()) return it->second;
    if (!fallback) return std::nullopt;
    // The fallback is the first address in the map's key order.
    found = m_mapAddress.begin()->second;
  }
  // Taken after the store's lock is released, so the two are not nested here.
  std::lock_guard<CriticalSection> lock(m_session.m_csData);
  m_session.m_iDefAddrId = found.iID;
  return found;
}

std::optional<stuLtListOrder> CLtDataStore::FindListingOrder(const std::string& number, int side) {
  const auto key = NumberOf(number);
  // Side 0 is the buy map and 1 the sell map; any other side finds nothing.
  if (!key || (side != 0 && side != 1)) return std::nullopt;
  std::lock_guard<CriticalSection> lock(m_csListing);
  const auto& map = side == 0 ? m_mapBuyListing : m_mapSellListing;
  auto it = map.find(*key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<stuLtOrder> CLtDataStore::FindDickerOffer(int64_t listingNumber, const std::string& offerNumber) {
  const auto key = NumberOf(offerNumber);
  if (!key) return std::nullopt;
  std::lock_guard<CriticalSection> lock(m_csDicker);
  // Offers are held per listing, so an offer number is found only together with the listing it
  // belongs to.
  auto offers = m_mapDicker.find(listingNumber);
  if (offers == m_mapDicker.end()) return std::nullopt;
  auto it = offers->second.find(*key);
  if (it == offers->second.end()) return std::nullopt;
  return it->second;
}

std::optional<stuLtDelivery> CLtDataStore::FindDeliveryOrder(const std::string& number) {
  const auto key = NumberOf(number);
  if (!key) return std::nullopt;
  std::lock_guard<CriticalSection> lock(m_csDelivery);
  auto it = m_mapDelivery.find(*key);
  if (it == m_mapDelivery.end()) return std::nullopt;
  return it->second;
}

std::optional<stuLtOrder> CLtDataStore::FindOrder(const std::string& number, int kind) {
  const auto key = NumberOf(number);
  if (!key) return std::nullopt;
  // Maps come in by reference and are read only once the matching lock is held.
  auto find = [&](CriticalSection& cs, const std::map<int64_t, stuLtOrder>& map) -> std::optional<stuLtOrder> {
    std::lock_guard<CriticalSection> lock(cs);
    auto it = map.find(*key);
    if (it == map.end()) return std::nullopt;
    return it->second;
  };
  switch (kind) {
    case 0: return find(m_csOrder, m_mapOrder);
    case 1: return find(m_csHolder, m_mapHolder);
    // Counter-offers share the lock of the orders, while the holdings of kind 1 have their own.
    case 2: return find(m_csOrder, m_mapCounterOffer);
    default: return std::nullopt;
  }
}

stuLtUserFund CLtDataStore::GetFund() {
  // The fund record has no lock of its own and goes under the market lock, as the transfer records
  // do.
  std::lock_guard<CriticalSection> lock(m_csMarket);
  return m_fund;
}

std::optional<stuLtInOutFund> CLtDataStore::FindInOutFund(int64_t serial) {
  std::lock_guard<CriticalSection> lock(m_csMarket);
  auto it = m_mapInOutFund.find(serial);
  if (it == m_mapInOutFund.end()) return std::nullopt;
  return it->second;
}
