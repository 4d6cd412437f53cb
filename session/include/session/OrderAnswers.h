// The answers to the order dialogs' requests, each kept under the client
// order serial its request carried in the trade head, so that a dialog gets
// only the answer to its own request even while other dialogs wait too. The
// answer is posted to the waiting dialog's thread as soon as it is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class CWindowPost;

struct stuOrderAnswer {
  int iResult = 0;          // E_OrderResult: 2 accepted, 3 refused
  std::string strText;      // the session's result text of the answer
  int32_t iNextSerial = 0;  // a refusal's fresh serial for the next request, else 0
};

// Its own leaf lock: nothing but a window's post is called while it is held.
class COrderAnswers {
 public:
  using AnswerFn = std::function<void(const stuOrderAnswer&)>;
  // A request with this serial went out: its answer will run onAnswer on the
  // window's thread, once.
  void Expect(int32_t serial, CWindowPost* window, AnswerFn onAnswer);
  // Posts the answer of a serial that is expected; any other is dropped.
  void Record(int32_t serial, const stuOrderAnswer& answer);
  // The dialog stops waiting for the serial: its answer is no longer posted.
  void Forget(int32_t serial);

 private:
  struct Waiter {
    CWindowPost* window;
    AnswerFn onAnswer;
  };
  std::mutex m_mutex;
  std::map<int32_t, Waiter> m_waiters;
};
