#include "session/OrderAnswers.h"

void COrderAnswers::Expect(int32_t serial) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_expected.insert(serial);
  m_answers.erase(serial);
}

void COrderAnswers::Record(int32_t serial, const stuOrderAnswer& answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_expected.count(serial) != 0) m_answers[serial] = answer;
}

std::optional<stuOrderAnswer> COrderAnswers::Take(int32_t serial) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_answers.find(serial);
  if (it == m_answers.end()) return std::nullopt;
  stuOrderAnswer answer = std::move(it->second);
  m_answers.erase(it);
  m_expected.erase(serial);
  return answer;
}

void COrderAnswers::Forget(int32_t serial) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_expected.erase(serial);
  m_answers.erase(serial);
}
