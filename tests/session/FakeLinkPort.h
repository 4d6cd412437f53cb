// A link facade that records what the hub asks of it: the link operations in
// order and the packets sent per link.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "base/TestTimeScale.h"
#include "session/LinkPort.h"

// One mutex guards calls and sent, and each recorded change wakes WaitFor, so the operations may
// come from another thread than the test's. The public methods take the mutex themselves; code
// that already holds it must not call them.
class FakeLinkPort : public CLinkPort {
 public:
  // Read without the mutex, so set it before the link is initialised.
  int initResult = 1;
  // What SendData answers: 0 takes the packet, kLinkSendOffline or
  // kLinkSendRefused drop it.
  std::atomic<int> sendResult{0};

  int InitNet(uint32_t linkId, int useSsl, CDateTrans*) override {
    Record("InitNet " + std::to_string(linkId) + " " + std::to_string(useSsl));
    return initResult;
  }
  void AddNetAddr(uint32_t linkId, const char* ip, int port) override {
    Record("AddNetAddr " + std::to_string(linkId) + " " + ip + ":" + std::to_string(port));
  }
  int LinkNet(uint32_t linkId) override {
    Record("LinkNet " + std::to_string(linkId));
    return 1;
  }
  int UnLink(uint32_t linkId) override {
    Record("UnLink " + std::to_string(linkId));
    return 1;
  }
  int UnLinkAll() override {
    Record("UnLinkAll");
    return 1;
  }
  int ResetLink(uint32_t linkId) override {
    Record("ResetLink " + std::to_string(linkId));
    return 1;
  }
  int SendData(uint32_t linkId, const uint8_t* data, uint32_t len) override {
    // A dropped packet is neither recorded nor signalled, so a test sees only packets that were
    // taken.
    if (const int result = sendResult.load(); result != 0) return result;
    std::lock_guard<std::mutex> lock(mutex);
    // The bytes are copied, because the caller's buffer need not outlive the call.
    sent[linkId].emplace_back(data, data + len);
    cv.notify_all();
    return 0;
  }

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  // Returns a copy that stays valid while further packets arrive. Asking for an unused link adds
  // an empty entry for it.
  std::vector<std::vector<uint8_t>> Sent(uint32_t linkId) {
    std::lock_guard<std::mutex> lock(mutex);
    return sent[linkId];
  }
  // The message ids of the trade frames sent, in order.
  std::vector<int32_t> TradeIds() {
    // The id is a 32-bit little-endian number at offset 5, so a frame needs 5 + 4 = 9 bytes;
    // shorter ones are skipped.
    std::vector<int32_t> ids;
    for (const auto& frame : Sent(E_LinkId_Trade))
      if (frame.size() >= 9) ids.push_back(int32_t(base::le::Load32(frame.data() + 5)));
    return ids;
  }
  // Returns true once pred holds, or false if it still fails when the scaled time is up. pred runs
  // with the mutex held, so it must use its two arguments; calling Calls() or Sent() inside it
  // would lock the same mutex twice.
  template <class Pred>
  bool WaitFor(Pred pred, int ms = 10000) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, base::ScaledWait(std::chrono::milliseconds(ms)), [&] { return pred(calls, sent); });
  }

  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> calls;
  std::map<uint32_t, std::vector<std::vector<uint8_t>>> sent;

 private:
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
    cv.notify_all();
  }
};
