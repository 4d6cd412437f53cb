// Random answers into the listing store's dispatcher, whose fillers write into
// fake grids: the first byte picks a message id (or, above the table, the rest
// is sent as a raw packet), the rest is the body.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "LtFakes.h"
#include "TradeFrame.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"

namespace {
// Takes the link calls without doing anything, so the session has a port while no bytes leave the
// process. ResetLink and SendData answer 0, the other calls with a result answer 1.
class NullPort : public CLinkPort {
 public:
  int InitNet(uint32_t, int, CDateTrans*) override { return 1; }
  void AddNetAddr(uint32_t, const char*, int) override {}
  int LinkNet(uint32_t) override { return 1; }
  int UnLink(uint32_t) override { return 1; }
  int UnLinkAll() override { return 1; }
  int ResetLink(uint32_t) override { return 0; }
  int SendData(uint32_t, const uint8_t*, uint32_t) override { return 0; }
};

constexpr int32_t kIds[] = {100002, 100006, 100008, 100010, 100012, 100014, 100016, 100018, 100020, 100022,
                            100024, 100026, 100028, 100030, 100032, 100034, 100036, 100040, 100042, 100045,
                            100047, 100049, 100051, 100053, 100054, 100056, 100059};

// Session and store are built once and never deleted. The fakes registered here keep what earlier
// inputs wrote, apart from the grids cleared at the end of each run.
CLtDataStore& Store() {
  static CLtDataStore* store = [] {
    auto* session = new CDataProcess;
    session->m_strOpener.clear();
    session->m_strBrowser.clear();
    session->m_strUserId = "1001";
    new CClientComm(session, std::make_unique<NullPort>());
    auto* s = new CLtDataStore(*session);
    for (const char* name : {"GP_QuoteL", "GP_QuoteS", "Order1_GP", "Order2_GP", "Order3_GP", "Order4_GP",
                             "Order5_GP", "Order6_GP", "Order7_GP"})
      LtGridFillersOf(*s).RegisterControl(name, std::make_shared<FakeGrid>());
    LtGridFillersOf(*s).RegisterControl("GP_Fund1_Date", std::make_shared<FakeText>());
    LtGridFillersOf(*s).RegisterControl("FindComb_PZ", std::make_shared<FakeCombo>());
    // The dialogs and their grids are handed over as plain pointers, so they are static: as
    // ordinary locals they would be gone when the set-up returns, while later inputs still reach
    // them.
    static FakeDialog detail, addresses;
    static FakeGrid offers, addressGrid;
    detail.grids["Order_HJ"] = &offers;
    detail.shown = stuLtShownListing{1, '1', 2};
    addresses.grids["Addr_Info"] = &addressGrid;
    s->RegisterDialog("dlg_OrderGpDetail", &detail);
    s->RegisterDialog("dlg_AddrManage", &addresses);
    return s;
  }();
  return *store;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CLtDataStore& store = Store();
  const size_t pick = data[0];
  // With 27 ids, first bytes 0 to 26 pick one and 27 to 255 send the rest unframed, so broken
  // heads are tried too.
  if (pick >= std::size(kIds)) {
    store.OnTradeMessage(data + 1, size - 1);
  } else {
    std::vector<uint8_t> frame = BuildTradeFrame(kIds[pick], 0);
    frame.insert(frame.end(), data + 1, data + size);
    // Counted after the body is appended and without the 5-byte head. A one-byte input adds no
    // body, which leaves the length of the bare trade head.
    const uint32_t length = static_cast<uint32_t>(frame.size() - 5);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
    store.OnTradeMessage(frame.data(), frame.size());
  }
  // Grids that only ever grow (rows added at the top) start each input empty.
  store.Session().TakeMessages();
  for (const char* name : {"Order4_GP", "Order5_GP", "Order6_GP"}) store.ClearGrid(name);
  return 0;
}
