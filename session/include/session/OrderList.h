// One list of order rows in arrival order, indexed by the serial that
// identifies its rows, so replacing a row costs the same at 10 rows or 10,000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "session/OrderRecords.h"

class COrderList {
 public:
  enum class Key { OpenSn, CloseSn };

  explicit COrderList(Key key) : m_key(key) {}
  COrderList(const COrderList& other) : m_key(other.m_key) { *this = other; }
  COrderList& operator=(const COrderList& other);

  // Removes the row with the same serial, if any, and appends the new one at the end.
  void Replace(const stuOrder& row);
  // Removes the row with this serial; false when there was none.
  bool Remove(int64_t serial);
  // The row with this serial, or null.
  const stuOrder* Find(int64_t serial) const;
  // The same row for rewriting fields other than its serial (a position's floating profit).
  stuOrder* Find(int64_t serial);
  void Clear();

  size_t size() const { return m_rows.size(); }
  bool empty() const { return m_rows.empty(); }
  std::list<stuOrder>::const_iterator begin() const { return m_rows.begin(); }
  std::list<stuOrder>::const_iterator end() const { return m_rows.end(); }

 private:
  int64_t SerialOf(const stuOrder& row) const { return m_key == Key::OpenSn ? row.iOpensn : row.iCloseSn; }

  Key m_key;
  std::list<stuOrder> m_rows;
  std::unordered_map<int64_t, std::list<stuOrder>::iterator> m_index;
};
