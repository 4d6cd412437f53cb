// Random frames into the trade dispatcher: the first byte picks a message id
// (or, when above the table, sends the rest as a raw packet), the second an
// error code, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TradeFrame.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"

namespace {
class NullPort : public CLinkPort {
 public:
  int InitNet(uint32_t, int, CDateTrans*) override { return 1; }
  void AddNetAddr(uint32_t, const char*, int) override {}
  int LinkNet(uint32_t) override { return 1; }
  int UnLink(uint32_t) override { return 1; }
  int UnLinkAll() override { return 1; }
  int ResetLink(uint32_t) override { return 1; }
  int SendData(uint32_t, const uint8_t*, uint32_t) override { return 0; }
};

constexpr int32_t kIds[] = {50002, 50004, 50006, 50014, 60002, 60004, 60008, 80006, 80008, 80010, 80012,
                            80016, 80018, 80020, 80022, 80026, 80028, 80030, 80032, 80033, 80034, 80035,
                            80037, 80039, 80041, 80043, 80045, 80046, 80061, 80063, 80085, 80101, 100002, 200002};

// The session is built on the first call and kept for the whole process, so state left by one
// input is still there for the next.
CDataProcess& Session() {
  static CDataProcess* session = [] {
    auto* s = new CDataProcess;
    s->m_strOpener.clear();
    s->m_strBrowser.clear();
    s->m_strNoticeFolder = std::filesystem::temp_directory_path().string();
    new CClientComm(s, std::make_unique<NullPort>());
    return s;
  }();
  return *session;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CDataProcess& session = Session();
  const size_t pick = data[0];
  // The table has 34 entries: 0 to 33 pick an id, and 34 to 255 take the raw path, where the
  // second byte is already packet data.
  if (pick >= std::size(kIds)) {
    session.TradeMessage(data + 1, size - 1);
  } else {
    // The error is zero or negative: 5 becomes -5 and 255 becomes -255.
    const int32_t error = data[1] == 0 ? 0 : -static_cast<int32_t>(data[1]);
    std::vector<uint8_t> frame = BuildTradeFrame(kIds[pick], 0, nullptr, 0, error);
    frame.insert(frame.end(), data + 2, data + size);
    const uint32_t body = static_cast<uint32_t>(frame.size() - 5);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(body >> (8 * i));
    session.TradeMessage(frame.data(), frame.size());
  }
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  // The session outlives the input, so replies left here would pile up from run to run.
  session.m_lstReply.clear();
  // The message has been handled by now, so the right picked by the last byte's low bit is in
  // place for the next input's message, not for this one. In a two-byte input that byte is also
  // the error byte.
  session.m_iMarketRight = data[size - 1] & 1 ? MARKET_RIGHT_OTC : MARKET_RIGHT_SL;
  session.TakeMessages();
  return 0;
}
