// An owned heap record that travels with a queued message (a link record, a
// packet buffer, a connection key). Whatever a handler does not take is
// deleted with the message, so a queue dropped at exit leaks nothing.
#pragma once

#include <memory>
#include <utility>

class CQueuePayload {
 public:
  CQueuePayload() = default;

  template <class T>
  static CQueuePayload Own(std::unique_ptr<T> record) {
    CQueuePayload p;
    p.m_record = record.release();
    p.m_tag = &kTag<T>;
    p.m_delete = [](void* r) { delete static_cast<T*>(r); };
    return p;
  }

  CQueuePayload(CQueuePayload&& other) noexcept { Swap(other); }
  CQueuePayload& operator=(CQueuePayload&& other) noexcept {
    if (this != &other) {
      CQueuePayload gone(std::move(other));
      Swap(gone);
    }
    return *this;
  }
  CQueuePayload(const CQueuePayload&) = delete;
  CQueuePayload& operator=(const CQueuePayload&) = delete;
  ~CQueuePayload() {
    if (m_record) m_delete(m_record);
  }

  explicit operator bool() const { return m_record != nullptr; }

  // The record when it is of type T, else null; ownership stays here.
  template <class T>
  T* Get() const {
    return m_tag == &kTag<T> ? static_cast<T*>(m_record) : nullptr;
  }

  // Takes the record when it is of type T, else null (and the record stays here).
  template <class T>
  std::unique_ptr<T> Take() {
    T* r = Get<T>();
    if (!r) return nullptr;
    m_record = nullptr;
    m_tag = nullptr;
    m_delete = nullptr;
    return std::unique_ptr<T>(r);
  }

 private:
  template <class T>
  static constexpr char kTag = 0;

  void Swap(CQueuePayload& other) noexcept {
    std::swap(m_record, other.m_record);
    std::swap(m_tag, other.m_tag);
    std::swap(m_delete, other.m_delete);
  }

  void* m_record = nullptr;
  const char* m_tag = nullptr;
  void (*m_delete)(void*) = nullptr;
};
