// The parked orders of the issue market: orders prepared in advance and sent
// later by hand, kept in section "PreOrder" of "Warn.ini" (the file the price
// alerts share). Entry i of the file is the i-th parked order in id order;
// ids are not stored. They are numbered in file order when the list is first
// read and never reused afterwards, so an answer naming the ids of a batch
// can only ever remove the orders that were in it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace base {
class SharedIniFile;
}

struct SPreOrder {
  int id = 0;
  std::string code;     // as typed, at most 9 bytes in the file's code page
  int direction = 'b';  // 'b' buy, 's' sell; anything else is damage
  double price = 0;
  double quantity = 0;
  std::string time;  // "%Y:%m:%d %H:%M:%S" of parking
  // A damaged entry (unknown direction, a price or quantity that is no
  // number) is kept and shown, but never sent.
  bool Sendable() const;
};

class CPreOrderBook {
 public:
  static constexpr const char* kSection = "PreOrder";
  static constexpr size_t kCodeBytes = 9;
  static constexpr int kMaxOrders = 10000;  // a damaged count reads no further

  // The file; the list stays empty until Load.
  void SetFile(const std::string& path);
  // Parks an order under the next id and saves; the id.
  int Add(SPreOrder order);
  // Replaces the list with the file's entries. A file whose entries are the
  // list as it stands keeps every id; otherwise the entries take fresh ids.
  void Load();
  // Removes the listed ids that are present; saves when one was. The number removed.
  int Remove(const std::vector<int64_t>& ids);
  void Clear();
  std::vector<SPreOrder> List() const;
  std::optional<SPreOrder> Find(int id) const;
  // The book's lock, for callers that read the list and act on it in one step.
  std::recursive_mutex& Lock() const { return m_cs; }

  // The code as it may be parked: its GBK form cut to kCodeBytes on a
  // character boundary.
  static std::string FitCode(const std::string& code);

 private:
  bool Save();  // under m_cs

  mutable std::recursive_mutex m_cs;  // the list, the next id and the file handle
  std::map<int, SPreOrder> m_mapPreOrder;
  int m_nNextId = 0;
  std::shared_ptr<base::SharedIniFile> m_file;
};
