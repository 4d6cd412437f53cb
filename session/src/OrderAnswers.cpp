#include "session/OrderAnswers.h"

#include "session/WindowPost.h"

void COrderAnswers::Expect(int32_t serial, CWindowPost* window, AnswerFn onAnswer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_waiters[serial] = Waiter{window, std::move(onAnswer)};
}

void COrderAnswers::Record(int32_t serial, const stuOrderAnswer& answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_waiters.find(serial);
  if (it == m_waiters.end()) return;
  Waiter waiter = std::move(it->second);
  m_waiters.erase(it);
  // Posted under the lock, so that a dialog that forgets the serial never
  // sees its window used afterwards.
  if (waiter.window != nullptr)
    waiter.window->Post([onAnswer = std::move(waiter.onAnswer), answer] { onAnswer(answer); });
}

void COrderAnswers::Forget(int32_t serial) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_waiters.erase(serial);
}
