// Account-opening answers reach the open sign-up dialog.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RequiredFields.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/ErrorTexts.h"
#include "session/SlDataStore.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Stands in for the open sign-up dialog and keeps what the store hands over, so a test can read it
// after sending an answer frame. Information flows the other way in CheckBranchReply: the store
// asks which bank and city are chosen before it delivers branch banks. The tests set bank and city
// to play the user's choice.
class FakeRegistDialog : public CSlRegistDialog {
 public:
  void OnRegisterMessage(const stuRegisterInfo& i) override { info = i; }
  void ShowDone(int f, const std::string& t) override {
    flag = f;
    text = t;
  }
  // An empty bank stands for no choice made and returns false; the outputs are written in either
  // case.
  bool CheckBranchReply(std::string& b, std::string& c) override {
    b = bank;
    c = city;
    return !bank.empty();
  }
  void FillBranchBanks(const std::map<std::string, std::string>& b) override { branches = b; }

  stuRegisterInfo info;
  int flag = -1;
  std::string text, bank, city;
  std::map<std::string, std::string> branches;
};

// Connects the store to the fake dialog and nothing else, as these answers are handled without a
// link or pages.
class SlRegisterTest : public ::testing::Test {
 protected:
  SlRegisterTest() { store.SetRegistDialog(dialog); }
  void Answer(int32_t id, google::protobuf::Message& msg) {
    FillRequired(msg);
    const auto frame = BuildTradeFrame(id, 0, &msg);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  CSlDataStore store;
  std::shared_ptr<FakeRegistDialog> dialog = std::make_shared<FakeRegistDialog>();
};

TEST_F(SlRegisterTest, ReferenceDataGroupsCitiesUnderTheirProvinces) {
  proto::OutRegisterMessageRes res;
  res.set_kaihuurl("https://open.example");
  auto* channel = res.add_channelbankmessages();
  channel->set_sschannelname(base::Utf8ToGbk("银联"));
  auto* bank = channel->add_bankmessages();
  bank->set_ssbanksname(base::Utf8ToGbk("工商银行"));
  bank->set_ssbankscode("ICBC");
  // Adds one place. Provinces and cities share this list, and a city points to its province by
  // code.
  auto place = [&](const char* city, const char* province, const char* name) {
    auto* p = res.add_provincecityinfo();
    p->set_citycode(city);
    p->set_provincecode(province);
    p->set_provincename(base::Utf8ToGbk(name));
  };
  // Code 44 is a province whose own parent is "1"; 广州 and 深圳 name 44 as theirs and are grouped
  // under it.
  place("44", "1", "广东");
  place("4401", "44", "广州");
  place("4403", "44", "深圳");
  // A parent of "-1" keeps this entry from becoming a province, so the city below it has nowhere
  // to go and is left out.
  place("99", "-1", "不计");
  place("9901", "99", "无省之城");
  Answer(50018, res);
  EXPECT_EQ(dialog->info.kaihuurl, "https://open.example");
  EXPECT_EQ(dialog->info.channels.at("银联").banks.at("工商银行"), "ICBC");
  // Provinces are keyed by their UTF-8 name, not by code.
  ASSERT_EQ(dialog->info.provinces.size(), 1u);
  EXPECT_EQ(dialog->info.provinces.at("广东").size(), 2u);
  EXPECT_EQ(dialog->info.provinces.at("广东").count("深圳"), 1u);
}

TEST_F(SlRegisterTest, SignUpResultShowsTheIssuedNumbersOrTheServersReason) {
  proto::OutRegisterUserRes ok;
  // Result 0 means success and sets the flag to 1; another value gives flag 0 and the text for
  // that error code.
  ok.set_iregisteresult(0);
  ok.set_ssignno("S001");
  ok.set_sloginpwd("111111");
  ok.set_sfundpwd("222222");
  Answer(50020, ok);
  EXPECT_EQ(dialog->flag, 1);
  EXPECT_EQ(dialog->text, "提示:\r\n 注册签约号:S001 \r\n 登录密码:111111 \r\n 资金密码:222222");
  proto::OutRegisterUserRes refused;
  refused.set_iregisteresult(-3018);
  Answer(50020, refused);
  EXPECT_EQ(dialog->flag, 0);
  EXPECT_EQ(dialog->text, FormatServerError(-3018));
}

TEST_F(SlRegisterTest, BranchBanksOnlyForTheBankAndCityChosen) {
  proto::OutBranchBankMessageRes res;
  res.set_ssbankname("ICBC");
  res.set_sscityname(base::Utf8ToGbk("广州"));
  res.add_ssbranchbank(base::Utf8ToGbk("天河支行"));
  res.add_ssbranchbank(base::Utf8ToGbk("越秀支行"));
  // The bank code matches regardless of case, and the chosen text holds province and city while
  // the answer names just the city.
  dialog->bank = "icbc";
  dialog->city = "广东 广州";
  Answer(50022, res);
  EXPECT_EQ(dialog->branches.size(), 2u);
  dialog->branches.clear();
  // The answer is the same as before, so the empty map shows that a late reply for the earlier
  // choice is dropped.
  dialog->bank = "ABC";  // the user chose another bank meanwhile
  Answer(50022, res);
  EXPECT_TRUE(dialog->branches.empty());
}

}  // namespace
