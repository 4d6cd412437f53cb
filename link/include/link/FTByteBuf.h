// The growable byte buffer in which every packet travels. The unread data
// lies between the read and write positions and is always followed by a zero
// byte, so text packets can be read in place.
#pragma once

#include <cstdint>

class CFTByteBuf {
 public:
  CFTByteBuf();                 // capacity 31
  explicit CFTByteBuf(int capacity);
  ~CFTByteBuf();

  CFTByteBuf(const CFTByteBuf&) = delete;
  CFTByteBuf& operator=(const CFTByteBuf&) = delete;

  char* Data() const { return m_read; }
  int Size() const { return static_cast<int>(m_write - m_read); }
  int FreeSpace() const { return static_cast<int>(m_base + m_capacity - m_write); }
  int Capacity() const { return m_capacity; }

  // Drops n unread bytes from the front (at most what is unread).
  void Consume(int n);
  // Takes n bytes the caller wrote into the free space (at most the free space).
  void Commit(int n);
  void Reset();
  int IsValid() const;
  // Moves the unread data to the start of the storage; -1 when not valid.
  int Compact();
  // Makes room for n more bytes; -1 when not valid or n is out of range.
  int Reserve(int n);
  // New storage of unread size + 32 + n bytes; -1 when the size would overflow.
  int Grow(int n);
  // Appends n bytes; 0, or -1 when not valid or n is out of range.
  int Append(const void* bytes, int n);
  // Frees the storage; every field becomes zero.
  void Free();

 private:
  void Allocate(int capacity);

  char* m_base = nullptr;
  char* m_read = nullptr;
  char* m_write = nullptr;
  int32_t m_capacity = 0;
};

// The release function given with every packet: frees the storage and deletes the buffer.
void FreeByteBuf(CFTByteBuf* buf);

using PFN_ReleaseBuf = void (*)(CFTByteBuf*);
