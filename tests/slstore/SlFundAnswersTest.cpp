// Funds pushes, bank applications and notices of the issue market.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeLinkPort.h"
#include "FakeSlPages.h"
#include "RecordingShell.h"
#include "RequiredFields.h"
#include "TempDir.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Feeds funds, bank and notice answers to the store and observes them in three places: the
// recorded page calls, the session's queued messages and the web pages the recording shell was
// asked to show. The store reaches the session through comm, so allowed funds, market right and
// browser commands are set and read on session, under its lock where data is shared. The fixture
// starts without a browser command, which turns an address into a queued text that a test can
// compare. Declaring dir and shell before session keeps both alive until session is destroyed.
class SlFundAnswersTest : public ::testing::Test {
 protected:
  SlFundAnswersTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {
    store.m_pComm = &comm;
    store.SetPages(pages);
    session.m_pShell = &shell;
    // The funds box takes the business name from the shell's strings; this entry supplies the word
    // expected in its text.
    shell.strings["MONEYIN"] = "入金";
    session.m_strNoticeFolder = dir.Path();
    // With both commands empty no program is started from a test, and addresses are queued for the
    // user instead.
    session.m_strOpener.clear();
    session.m_strBrowser.clear();
  }
  void Answer(int32_t id, google::protobuf::Message& msg) {
    FillRequired(msg);
    const auto frame = BuildTradeFrame(id, 7, &msg);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  // Builds the answer shared by pushes and bank applications. Amounts are hundredths, so 150000 is
  // read back as 1500 and 990000 as 9900. The flow id is the serial modulo 1000, for example 234
  // for 5000000001234.
  static proto::OutInOutFundsNotice Transfer(int type, int status, int64_t serial) {
    proto::OutInOutFundsNotice msg;
    auto* row = msg.mutable_outinoutfunds();
    row->set_einouttype(static_cast<proto::E_InOut_Funds_Type>(type));
    row->set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(status));
    row->set_iexchsn(serial);
    row->set_iamount(150000);
    msg.mutable_outuserfund()->set_ibalance(990000);
    auto* flow = msg.add_outuserfundflows();
    flow->set_iid(serial % 1000);
    return msg;
  }

  TempDir dir;
  RecordingShell shell;
  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
  std::shared_ptr<FakeSlPages> pages = std::make_shared<FakeSlPages>();
};

TEST_F(SlFundAnswersTest, FundsPushShowsTheWholeBankSerial) {
  // The serial does not fit in 32 bits, so a narrowing anywhere between the message and the box
  // text would change the digits.
  auto push = Transfer(51, 50, 5000000001234LL);
  Answer(200037, push);
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"fund", "transfers 1", "flows 1",
                                                      "plain 提示信息！\n你的入金业务支付完成!\n流水号：5000000001234\n"}));
  ASSERT_EQ(store.InOutFunds().size(), 1u);
  EXPECT_EQ(store.InOutFunds()[0].iExchSn, 5000000001234LL);
  EXPECT_DOUBLE_EQ(store.InOutFunds()[0].iAmount, 1500);
  EXPECT_DOUBLE_EQ(store.Fund().iBalance, 9900);
}

TEST_F(SlFundAnswersTest, BankApplicationAnswerOpensItsPageOrSaysWhatHappened) {
  // This answer has no address, so the last call is a box saying the application was accepted.
  auto answer = Transfer(49, 48, 77);
  Answer(200039, answer);
  EXPECT_EQ(pages->Calls().back(), "plain 签约业务申请已受理\n");

  pages->Clear();
  // The first byte opens field 1 as length-delimited and the second announces three bytes, so the
  // outer length is right and the failure comes from the contents.
  const std::string bad = "\x0a\x03xyz";
  auto frame = BuildTradeFrame(200039, 7, nullptr);
  frame.insert(frame.end(), bad.begin(), bad.end());
  // The appended body must be counted in the frame length, which excludes the first five bytes.
  const uint32_t length = static_cast<uint32_t>(frame.size() - 5);
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
  store.OnTradeMessage(frame.data(), frame.size());
  // One failure box and nothing else: the fund and the lists are not sent to the pages from an
  // unreadable answer.
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"plain 银行业务申请失败！"}));

  // A payment page: no box; without a browser the address is queued for the user.
  pages->Clear();
  answer.mutable_outinoutfunds()->set_ssurlcontent("https://bank.example/pay");
  Answer(200039, answer);
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"fund", "transfers 1", "flows 1"}));
}

TEST_F(SlFundAnswersTest, BankFundsAnswerSetsTheAllowedFundsAndOffersOnlyWebPagesToTheBrowser) {
  // The funds value arrives unscaled, unlike the balances: 123456 stays 123456. An empty address
  // queues nothing, and a file address is offered as text just like a web one.
  const struct {
    int64_t funds;
    std::string url;  // UTF-8; GBK on the wire
    std::vector<std::string> texts;
  } cases[] = {
      {123456, "", {}},
      // Without a browser the address is offered for copying, as the server sent it.
      {700, "https://bank.example/签约", {"请复制如下地址到IE浏览器自行操作:\r\n\r\nhttps://bank.example/签约"}},
      {0, "file:///etc/passwd", {"请复制如下地址到IE浏览器自行操作:\r\n\r\nfile:///etc/passwd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    {
      // The values are reset so that each case proves its own answer set them. The lock ends with
      // the block and is not held while the store handles the frame.
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      session.m_iAllowFunds = -1;
      session.m_iAllowFundsRecv = 0;
    }
    proto::OutQueryZXBankFundsRes res;
    res.set_ifunds(c.funds);
    // The field is GBK on the wire, so the Chinese part of the address checks that the store
    // converts it back to UTF-8.
    res.set_szurl(base::Utf8ToGbk(c.url));
    Answer(200074, res);
    {
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      EXPECT_EQ(session.m_iAllowFunds, c.funds);
      EXPECT_EQ(session.m_iAllowFundsRecv, 1);
    }
    // Taking the messages also empties the queue, so the next case starts with none.
    EXPECT_EQ(session.TakeMessages(), c.texts);
    EXPECT_TRUE(pages->Calls().empty());
  }

  // With a browser a web address opens and nothing is queued.
  session.m_strOpener = "true";
  proto::OutQueryZXBankFundsRes web;
  web.set_szurl("https://bank.example/pay");
  Answer(200074, web);
  EXPECT_TRUE(session.TakeMessages().empty());

  // A body that does not parse leaves the allowed funds alone.
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_iAllowFundsRecv = 0;
  }
  auto frame = BuildTradeFrame(200074, 7, nullptr);
  frame.push_back(0xff);
  // Patching the lowest length byte is enough for a frame this short. The lone 0xff is an
  // unfinished number, so parsing fails.
  frame[0] = static_cast<uint8_t>(frame.size() - 5);
  store.OnTradeMessage(frame.data(), frame.size());
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  EXPECT_EQ(session.m_iAllowFundsRecv, 0);
}

TEST_F(SlFundAnswersTest, NoticeOpensInAFreshPrivateFileForIssueMarketUsersOnly) {
  proto::OutUserNotice notice;
  notice.set_inoticeid(12);
  notice.set_sstitle(base::Utf8ToGbk("通知"));
  notice.set_sscontent("<p>page</p>");
  notice.set_enoticestatus(static_cast<proto::E_NoticeStatus>('0'));
  // The user does not yet have the issue-market right, so the notice is neither shown nor stored.
  // The same message is sent again once the right is set.
  Answer(200067, notice);
  EXPECT_TRUE(shell.webPages.empty());
  EXPECT_TRUE(store.Notices().empty());

  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    session.m_iMarketRight = MARKET_RIGHT_SL;
  }
  // A file under the old fixed name is neither read nor overwritten.
  std::ofstream(dir.Path() + "/tmpnotice.htm") << "planted";
  Answer(200067, notice);
  ASSERT_EQ(shell.webPages.size(), 1u);
  EXPECT_EQ(shell.webPages[0].second, "通知");
  EXPECT_NE(shell.webPages[0].first, "file://" + dir.Path() + "/tmpnotice.htm");
  // The recorded contents are compared because the file itself is gone by now.
  EXPECT_EQ(shell.webContents[0], "<p>page</p>");
  EXPECT_FALSE(std::filesystem::exists(shell.webPages[0].first.substr(7)));  // removed after the dialog
  EXPECT_EQ(store.Notices().size(), 1u);
  EXPECT_EQ(store.AllNoticesRead(), 0);
  // A single entry in the whole log, so the first, ignored notice did not call the pages either.
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"notices 1"}));
}

}  // namespace
