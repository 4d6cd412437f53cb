/*
 * Keeps parked orders in memory under running ids and mirrors them in one section of a shared ini
 * file. Add, Remove and Clear change the map and then write the section anew. Load goes the other
 * way and replaces the map only when the file's content differs. Ids live in memory alone and are
 * not written. SetFile has to come first: without a file Load does nothing and Save returns false,
 * though the map keeps working. The public methods of the book that touch the map or the file hold
 * one recursive mutex.
 */
#include "pages/PreOrderBook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Gbk.h"
#include "base/PrivateProfile.h"
#include "base/SharedIniFile.h"
#include "session/WireText.h"
#include "session/sl/SlNumbers.h"

namespace {

std::string Key(const char* name, size_t i) { return name + std::to_string(i); }

// The texts one entry is written as; two entries that write the same texts
// are the same parked order.
base::SharedIniFile::Entries EntryTexts(const SPreOrder& o, size_t i) {
  // The direction is written as its character number, so 'b' stands in the file as 98.
  return {{Key("Code", i), base::Utf8ToGbk(o.code)},
          {Key("Direct", i), std::to_string(o.direction)},
          {Key("Price", i), FormatPrice(o.price, "0", 5)},
          {Key("Amout", i), FormatPrice(o.quantity, "0", 0)},
          {Key("Time", i), o.time}};
}

// A missing value and a text that is no number both read as 0.
double ReadNumber(const std::optional<std::string>& text) {
  return text ? std::strtod(text->c_str(), nullptr) : 0;
}

}  // namespace

// Price and quantity may come from file text, and strtod accepts "nan" and "inf", so both must be
// finite. A price of 0 still passes.
bool SPreOrder::Sendable() const {
  return (direction == 'b' || direction == 's') && std::isfinite(price) && std::isfinite(quantity);
}

// The limit counts GBK bytes, where a Chinese character takes two, not three as in UTF-8. Add and
// Load both cut this way, so a code kept in memory compares equal to the one read back.
std::string CPreOrderBook::FitCode(const std::string& code) {
  return base::GbkToUtf8(base::CutGbk(base::Utf8ToGbk(code), kCodeBytes));
}

void CPreOrderBook::SetFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  m_file = path.empty() ? nullptr : base::SharedIniFile::Open(path);
}

// The order stays in the map and its id is returned even when the save fails.
int CPreOrderBook::Add(SPreOrder order) {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  order.id = m_nNextId++;
  order.code = FitCode(order.code);
  m_mapPreOrder[order.id] = order;
  Save();
  return order.id;
}

void CPreOrderBook::Load() {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  if (!m_file) return;
  const base::SharedIniFile& ini = *m_file;
  auto value = [&](const std::string& key) { return ini.GetValue(kSection, key); };
  const std::optional<std::string> count = value("PreOrderNum");
  const int n = count ? static_cast<int>(base::ParseProfileInt(*count)) : 0;
  std::vector<SPreOrder> loaded;
  // The count in the file is only an upper bound for the search: a negative one reads nothing, and
  // a huge one stops at kMaxOrders.
  for (int i = 1; i <= std::clamp(n, 0, kMaxOrders); ++i) {
    const std::optional<std::string> code = value(Key("Code", size_t(i)));
    if (!code) continue;  // an entry the file does not hold
    SPreOrder o;
    o.code = FitCode(WireToText(*code));
    const std::optional<std::string> direct = value(Key("Direct", size_t(i)));
    // An absent or empty direction counts as 'b'; other numbers are kept as they are and left for
    // Sendable to judge.
    o.direction = direct && !direct->empty() ? static_cast<int>(base::ParseProfileInt(*direct)) : 'b';
    o.price = ReadNumber(value(Key("Price", size_t(i))));
    o.quantity = ReadNumber(value(Key("Amout", size_t(i))));
    o.time = WireToText(std::string(base::CutGbk(value(Key("Time", size_t(i))).value_or(""), 30)));
    loaded.push_back(std::move(o));
  }
  bool same = loaded.size() == m_mapPreOrder.size();
  auto it = m_mapPreOrder.begin();
  // Both sides are written out as entry 1, so the key names agree and only the values can differ.
  for (size_t i = 0; same && i < loaded.size(); ++i, ++it) same = EntryTexts(loaded[i], 1) == EntryTexts(it->second, 1);
  // Unchanged content keeps the map, so ids already handed out still find their orders. After a
  // change every order gets a new id: with 7 next, three loaded orders become 7, 8 and 9.
  if (same) return;
  m_mapPreOrder.clear();
  for (SPreOrder& o : loaded) {
    o.id = m_nNextId++;
    m_mapPreOrder[o.id] = std::move(o);
  }
}

int CPreOrderBook::Remove(const std::vector<int64_t>& ids) {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  int removed = 0;
  for (int64_t id : ids)
    if (id >= 0 && id <= INT32_MAX) removed += static_cast<int>(m_mapPreOrder.erase(static_cast<int>(id)));
  if (removed > 0) Save();
  return removed;
}

void CPreOrderBook::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  m_mapPreOrder.clear();
  Save();
}

// Returns copies in id order, which is the order of adding, so the caller may use them after the
// lock is released.
std::vector<SPreOrder> CPreOrderBook::List() const {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  std::vector<SPreOrder> out;
  for (const auto& [id, o] : m_mapPreOrder) out.push_back(o);
  return out;
}

std::optional<SPreOrder> CPreOrderBook::Find(int id) const {
  std::lock_guard<std::recursive_mutex> lock(m_cs);
  auto it = m_mapPreOrder.find(id);
  return it == m_mapPreOrder.end() ? std::nullopt : std::optional<SPreOrder>(it->second);
}

// Takes no lock itself, so callers must hold m_cs. Entries are numbered from 1 without gaps:
// orders with ids 4 and 9 are written as 1 and 2.
bool CPreOrderBook::Save() {
  if (!m_file) return false;
  base::SharedIniFile::Entries entries{{"PreOrderNum", std::to_string(m_mapPreOrder.size())}};
  size_t i = 1;
  for (const auto& [id, o] : m_mapPreOrder) {
    auto texts = EntryTexts(o, i++);
    entries.insert(entries.end(), texts.begin(), texts.end());
  }
  return m_file->ReplaceSection(kSection, entries);
}
