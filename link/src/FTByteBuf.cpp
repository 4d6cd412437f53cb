/*
 * Keeps bytes in one heap block between a read position, moved by Consume, and a write position,
 * moved by Append or by Commit after a caller has filled the free space itself. Reserve finds room
 * by sliding unread bytes to the front and, if that is not enough, by moving them to a larger
 * block. Pointers into the buffer therefore do not outlast a Reserve or Append.
 */
#include "link/FTByteBuf.h"

#include <climits>
#include <cstring>

namespace {
// Room kept beyond the capacity so a terminating zero always fits.
constexpr int kSlack = 8;
constexpr int kDefaultCapacity = 31;
constexpr int kGrowExtra = 32;
}  // namespace

CFTByteBuf::CFTByteBuf() { Allocate(kDefaultCapacity); }

CFTByteBuf::CFTByteBuf(int capacity) { Allocate(capacity > 0 ? capacity : 0); }

CFTByteBuf::~CFTByteBuf() { Free(); }

void CFTByteBuf::Allocate(int capacity) {
  m_base = new char[static_cast<size_t>(capacity) + kSlack];
  m_read = m_write = m_base;
  m_capacity = capacity;
  m_base[0] = 0;
}

void CFTByteBuf::Consume(int n) {
  if (n <= 0) return;
  // Consuming more than is there just empties the buffer.
  m_read += n < Size() ? n : Size();
}

void CFTByteBuf::Commit(int n) {
  if (n <= 0) return;
  m_write += n < FreeSpace() ? n : FreeSpace();
  *m_write = 0;
}

void CFTByteBuf::Reset() {
  if (!m_base) return;
  m_read = m_write = m_base;
  m_base[0] = 0;
}

int CFTByteBuf::IsValid() const {
  return m_base && m_base <= m_read && m_read <= m_write && m_write <= m_base + m_capacity ? 1 : 0;
}

int CFTByteBuf::Compact() {
  if (!IsValid()) return -1;
  if (m_read != m_base) {
    int size = Size();
    std::memmove(m_base, m_read, static_cast<size_t>(size));
    m_read = m_base;
    m_write = m_base + size;
    *m_write = 0;
  }
  return 0;
}

int CFTByteBuf::Reserve(int n) {
  if (n < 0 || Compact() != 0) return -1;
  if (FreeSpace() < n) return Grow(n);
  return 0;
}

int CFTByteBuf::Grow(int n) {
  if (n < 0 || !IsValid()) return -1;
  int size = Size();
  // Subtracting from INT_MAX keeps the check itself from overflowing, as the sum below could.
  if (n > INT_MAX - kSlack - kGrowExtra - size) return -1;
  int storage = size + kGrowExtra + n;
  char* fresh = new char[static_cast<size_t>(storage) + kSlack];
  std::memcpy(fresh, m_read, static_cast<size_t>(size));
  fresh[size] = 0;
  delete[] m_base;
  m_base = m_read = fresh;
  m_write = fresh + size;
  // With 10 unread bytes and n = 100, storage is 142 and the capacity 141.
  m_capacity = storage - 1;
  return 0;
}

int CFTByteBuf::Append(const void* bytes, int n) {
  if (n < 0 || (n > 0 && !bytes) || Reserve(n) != 0) return -1;
  if (n > 0) std::memcpy(m_write, bytes, static_cast<size_t>(n));
  m_write += n;
  *m_write = 0;
  return 0;
}

void CFTByteBuf::Free() {
  delete[] m_base;
  m_base = m_read = m_write = nullptr;
  m_capacity = 0;
}

void FreeByteBuf(CFTByteBuf* buf) { delete buf; }
