// The answers to the order dialogs' requests, each kept under the client
// order serial its request carried in the trade head, so that a dialog takes
// only the answer to its own request even while other dialogs wait too.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

struct stuOrderAnswer {
  int iResult = 0;          // E_OrderResult: 2 accepted, 3 refused
  std::string strText;      // the session's result text of the answer
  int32_t iNextSerial = 0;  // a refusal's fresh serial for the next request, else 0
};

// Its own leaf lock: no other lock is taken while it is held.
class COrderAnswers {
 public:
  // A request with this serial went out; its answer will be kept.
  void Expect(int32_t serial);
  // Keeps the answer of a serial that is expected; any other is dropped.
  void Record(int32_t serial, const stuOrderAnswer& answer);
  // The answer of the serial, once, or nothing yet.
  std::optional<stuOrderAnswer> Take(int32_t serial);
  // The dialog stops waiting for the serial: its answer is no longer kept.
  void Forget(int32_t serial);

 private:
  std::mutex m_mutex;
  std::set<int32_t> m_expected;
  std::map<int32_t, stuOrderAnswer> m_answers;
};
