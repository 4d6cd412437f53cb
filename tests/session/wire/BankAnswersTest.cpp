// Bank business answers: the application's text or its payment page, and
// the pushed result as a passing notice.
#include "DispatcherFixture.h"

namespace {
// Kind and status are character codes cast to the enums, so '3' goes in as 51, not as 3.
proto::OutInOutFundsApplyRes BankAnswer(char kind, char status, const std::string& url = "") {
  proto::OutInOutFundsApplyRes answer;
  proto::OutInOutFund* row = answer.mutable_outinoutfunds();
  row->set_einouttype(static_cast<proto::E_InOut_Funds_Type>(kind));
  row->set_eexchstatus(static_cast<proto::E_InOutFundsExchStatus>(status));
  row->set_iexchsn(42);
  row->set_ssbankmsg("ok");
  // An empty url leaves the field unset, which is the answer without a payment page.
  if (!url.empty()) row->set_ssurlcontent(url);
  return answer;
}
}  // namespace

TEST_F(DispatcherTest, ABankApplicationIsQueuedWithItsKindAndStatus) {
  session.m_pMainRecv = Handler(0);
  // The first word of the expected message comes from this string, not from the answer.
  shell.strings["MONEYIN"] = "入金";
  auto answer = BankAnswer('3', '2');
  Dispatch(Frame(80012, 0, &answer));
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"入金业务申请支付完成\nok"}));
}

TEST_F(DispatcherTest, ABankApplicationThatDoesNotParseSaysSo) {
  session.m_pMainRecv = Handler(0);
  std::vector<uint8_t> frame = Frame(80012);
  frame.push_back(0x0A);  // a field cut short
  // The length in the head has to grow with the added byte; then the frame is whole and it is the
  // protobuf body that fails to parse.
  frame[0] += 1;
  Dispatch(frame);
  EXPECT_EQ(session.TakeMessages(), (std::vector<std::string>{"银行业务申请失败！"}));
}

TEST_F(DispatcherTest, ABankPageIsOpenedInsteadOfShown) {
  session.m_pMainRecv = Handler(0);
  // The https page goes to this opener and queues no message; the file address below is shown as
  // text to copy instead.
  session.m_strOpener = "true";
  auto answer = BankAnswer('3', '0', "https://bank.example/pay");
  Dispatch(Frame(80012, 0, &answer));
  EXPECT_TRUE(session.TakeMessages().empty());
  auto local = BankAnswer('3', '0', "file:///etc/passwd");
  Dispatch(Frame(80012, 0, &local));
  EXPECT_EQ(session.TakeMessages(),
            (std::vector<std::string>{"请复制如下地址到IE浏览器自行操作:\r\n\r\nfile:///etc/passwd"}));
}

TEST_F(DispatcherTest, APushedBankResultIsAPassingNotice) {
  auto answer = BankAnswer('1', '1');
  // No main receiver is set here: the result goes to the shell's notices, with number 42 in the
  // text.
  Dispatch(Frame(80035, 0, &answer));
  EXPECT_EQ(shell.notifies, (std::vector<std::string>{"提示信息！\n你的签约业务已审核!\n流水号：42\nok"}));
}
