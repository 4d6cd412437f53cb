/*
 * Holds orders in the order they were filed, at most one per serial, with an index from serial to
 * row that must change together with the rows.
 */
#include "session/OrderList.h"

COrderList& COrderList::operator=(const COrderList& other) {
  if (this == &other) return *this;
  m_key = other.m_key;
  // The index points into this object's own rows, so it is rebuilt row by row rather than copied.
  Clear();
  for (const stuOrder& row : other.m_rows) Replace(row);
  return *this;
}

void COrderList::Replace(const stuOrder& row) {
  const int64_t serial = SerialOf(row);
  // The old row is destroyed here, so the argument must not refer to a row of this list. The new
  // one goes to the end.
  Remove(serial);
  m_rows.push_back(row);
  m_index.emplace(serial, std::prev(m_rows.end()));
}

bool COrderList::Remove(int64_t serial) {
  auto it = m_index.find(serial);
  if (it == m_index.end()) return false;
  m_rows.erase(it->second);
  m_index.erase(it);
  return true;
}

const stuOrder* COrderList::Find(int64_t serial) const {
  auto it = m_index.find(serial);
  return it == m_index.end() ? nullptr : &*it->second;
}

stuOrder* COrderList::Find(int64_t serial) {
  auto it = m_index.find(serial);
  return it == m_index.end() ? nullptr : &*it->second;
}

void COrderList::Clear() {
  m_rows.clear();
  m_index.clear();
}
