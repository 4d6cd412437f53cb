// The listing market's record tabs: current or history query, date order.
#include <map>

#include "DispatcherFixture.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/LtHistoryQueries.h"

namespace {
// Stands in for the window's radio buttons and date pickers. A name that was not set up gives
// nullopt, as for a control that does not exist, and ShowBox records its text.
class FakeControls : public CLtQueryControls {
 public:
  std::map<std::string, bool> radios;
  std::map<std::string, std::time_t> pickers;
  std::vector<std::string> boxes;
  int pickerReads = 0;
  std::optional<bool> IsSelected(const std::string& name) override {
    auto it = radios.find(name);
    return it == radios.end() ? std::nullopt : std::optional<bool>(it->second);
  }
  std::optional<std::time_t> PickerTime(const std::string& name) override {
    // Counted before the lookup, so asking for an unknown picker counts too.
    ++pickerReads;
    auto it = pickers.find(name);
    return it == pickers.end() ? std::nullopt : std::optional<std::time_t>(it->second);
  }
  void ShowBox(const std::string& text) override { boxes.push_back(text); }
};
}  // namespace

TEST_F(DispatcherTest, CurrentQueriesAreHeadOnlyAndReadNoPicker) {
  session.m_strUserId = "5000000000";
  FakeControls controls;
  // Tab 2 has its radio switched off and the other tabs have none at all; both must lead to the
  // current query.
  controls.radios["Gp_tab2_rbtn2"] = false;
  for (int tab : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(QueryLtHistory(session, controls, *FindLtHistoryTab(tab)), 1);
  EXPECT_EQ(port->TradeIds(), (std::vector<int32_t>{100011, 100015, 100050, 100031, 100043, 100058}));
  EXPECT_EQ(controls.pickerReads, 0);
  const auto frames = port->Sent(E_LinkId_Trade);
  EXPECT_EQ(frames[0].size(), 49u);
  // 5000000000 is above 4294967296, so it would come out changed if the id passed through 32 bits
  // on its way.
  EXPECT_EQ(ReadTradeHead(frames[0].data() + 5).iUserId, 5000000000LL);
  EXPECT_EQ(FindLtHistoryTab(4), nullptr);
}

TEST_F(DispatcherTest, HistoryQueriesCarryTheDatesAndCheckTheirOrder) {
  FakeControls controls;
  controls.radios["Gp_tab7_rbtn2"] = true;
  const std::time_t day = 1710460800;  // 2024-03-15 00:00 UTC
  controls.pickers["Gp_tab7_nw1"] = day + 3600;
  // Begin and end are the same moment: equal dates are allowed and must give the same
  // ten-character text.
  controls.pickers["Gp_tab7_nw2"] = day + 3600;
  EXPECT_EQ(QueryLtHistory(session, controls, *FindLtHistoryTab(7)), 1);
  ASSERT_EQ(port->TradeIds(), (std::vector<int32_t>{600003}));
  const auto frames = port->Sent(E_LinkId_Trade);
  const auto frame = ReadTradeFrame(frames[0].data(), frames[0].size());
  QX::TRADE::OUTSTRUCT_PROTO::LTOutLtOrderQueryReq request;
  ASSERT_TRUE(request.ParseFromArray(frame->pBody, static_cast<int>(frame->nBodySize)));
  EXPECT_EQ(request.szbegindate().size(), 10u);
  EXPECT_EQ(request.szbegindate(), request.szenddate());

  // The end is now one hour before the begin, which is enough to refuse the query: the result is
  // 0, a box tells why, and the count of sent requests stays at 1.
  controls.pickers["Gp_tab7_nw2"] = day;
  EXPECT_EQ(QueryLtHistory(session, controls, *FindLtHistoryTab(7)), 0);
  EXPECT_EQ(controls.boxes, (std::vector<std::string>{"开始日期必须小于等于结束日期."}));
  EXPECT_EQ(port->TradeIds().size(), 1u);
}
