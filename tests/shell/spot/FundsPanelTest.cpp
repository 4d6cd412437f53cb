/*
 * Computes the figures of the funds bar from a user's fund record and checks texts, colours and
 * the risk line, first for client accounts and then for members. ComputeFundsView turns the record
 * and a few switches into a view without touching a window, so most cases here need no dialog.
 * ShowFundsView then writes such a view into the controls and returns the four texts meant for the
 * alerts. The two account kinds differ in the source of the risk rate and in the figures they
 * have.
 */
#include "SpotFixture.h"
#include "shell/spot/FundsPanel.h"
#include "shell/spot/SpotTexts.h"

using FundsPanelTest = SpotFixture;

namespace {

// Points into the view passed in, so the result is valid only as long as that view lives. A figure
// the view lacks gives null, which is how absence is tested.
const stuFundsFigure* Figure(const stuFundsView& v, const std::string& control) {
  for (const auto& f : v.figures)
    if (f.control == control) return &f;
  return nullptr;
}

// The used margin is not part of the balance: net worth is balance plus used margin plus floating
// profit. The warning level is 100 percent and the freezing level 50.
stuUserFund ClientFund(double usedHundredths, double netWithoutUsed) {
  stuUserFund f;
  f.iBalance = netWithoutUsed;
  f.iUsed = usedHundredths;
  f.dbCustomerBailCallLevel = 100;
  f.dbCustomerStopOutLevel = 50;
  return f;
}

}  // namespace

TEST_F(FundsPanelTest, ClientFiguresFromBalanceMarginAndOwnFloatingProfit) {
  stuUserFund f = ClientFund(200000, 1000000);
  f.iFpl = -500;  // currency units, the sum of the position rows
  f.iOpenBalance = 990000;
  const stuFundsView v = ComputeFundsView(f, {true, 1, 0, 0});
  // 10000.00 balance + 2000.00 used - 500.00 floating = 11500.00. The free margin takes the used
  // part off again, giving 9500.00, and the risk rate is 11500 / 2000 = 575 percent.
  EXPECT_EQ(Figure(v, "净值")->text, "11500.00");
  EXPECT_EQ(*Figure(v, "净值")->color, kRiseColor);
  EXPECT_EQ(Figure(v, "balancebail")->text, "9500.00");
  EXPECT_EQ(Figure(v, "浮动盈亏")->text, "-500.00");
  EXPECT_EQ(*Figure(v, "浮动盈亏")->color, kFallColor);
  EXPECT_EQ(Figure(v, "上日结存")->text, "9900.00");
  // No colour at all, which differs from the neutral colour of a zero figure.
  EXPECT_FALSE(Figure(v, "usedbail")->color.has_value());
  EXPECT_EQ(v.riskText, "575.00%正常");
  EXPECT_EQ(*v.riskColor, "00FF00");
  // The order is fixed: risk rate, net worth, free margin, floating profit.
  EXPECT_EQ(v.alertValues, (std::array<std::string, 4>{"575.00%", "11500.00", "9500.00", "-500.00"}));
  // Shown as the previous balance: net worth less floating profit.
  EXPECT_EQ(Figure(ComputeFundsView(f, {true, 1, 1, 0}), "上日结存")->text, "12000.00");
}

// Nothing gained or lost shows neutral, neither rising red nor falling green.
TEST_F(FundsPanelTest, ZeroFiguresAreNeutral) {
  const stuFundsView v = ComputeFundsView(ClientFund(0, 0), {true, 0, 0, 0});
  for (const char* name : {"净值", "浮动盈亏"}) {
    ASSERT_NE(Figure(v, name), nullptr) << name;
    EXPECT_EQ(Figure(v, name)->text, "0.00") << name;
    EXPECT_EQ(*Figure(v, name)->color, kFlatColor) << name;
  }
}

TEST_F(FundsPanelTest, ClientRiskBands) {
  struct Case {
    // Net worth is used + others, so 200000 with -50000 gives 150000 / 200000 = 75 percent. A
    // level belongs to the worse band: exactly 100 warns and exactly 50 freezes. The rate is
    // compared as shown, so 100.001 percent counts as 100.00 and still warns.
    double used, others;
    size_t positions;
    const char* text;
    const char* color;
  } cases[] = {
      {200000, 0, 1, "100.00%预警", "FFFF00"},  // exactly at the margin-call level
      {200000, -50000, 1, "75.00%预警", "FFFF00"},
      {200000, -100000, 1, "50.00%冻结", "FF0000"},
      {200000, -140000, 1, "30.00%冻结", "FF0000"},
      {200000, -140000, 0, "30.00%正常", "00FF00"},  // nothing held, nothing at risk
      {200000, 20, 1, "100.01%正常", "00FF00"},      // one shown step above the level
      {200000, 2, 1, "100.00%预警", "FFFF00"},       // above it by less than the figure shows
      {0, 500000, 1, "0.00%正常", "00FF00"},         // no used margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const stuFundsView v = ComputeFundsView(ClientFund(c.used, c.others), {true, c.positions, 0, 0});
    EXPECT_EQ(v.riskText, c.text);
    EXPECT_EQ(*v.riskColor, c.color);
  }
}

TEST_F(FundsPanelTest, MemberRiskRateAndStatus) {
  struct Case {
    // In mode 1 the rate is a fraction to be inverted, 1 / 0.5 = 200 percent, and 0 gives a fixed
    // "100%" instead of a division by zero. In mode 0 it is already a percentage, and -1 shows the
    // status without a number.
    double rate;
    int mode;
    char status;
    const char* text;
    // Empty for a status outside the known ones: the rate then stands without a word or a colour.
    std::optional<std::string> color;
  } cases[] = {
      {0.5, 1, '1', "200.00%正常", "00FF00"}, {0, 1, '3', "100%受限", "FFFF00"},
      {37.5, 0, '2', "37.50%停用", "FF0000"}, {-1, 0, '4', "冻结", "FF0000"},
      {12, 0, '9', "12.00%", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    stuUserFund f;
    f.dbRiskRate = c.rate;
    f.eUserStatus = c.status;
    f.iNetWorth = 300000;
    f.iUsed = 100000;
    f.iPl = 5000;
    f.iFpl = -2000;  // hundredths, the server's
    f.iOpponentPl = 1000;
    f.iOpponentFpl = 500;
    const stuFundsView v = ComputeFundsView(f, {false, 0, 0, c.mode});
    EXPECT_EQ(v.riskText, c.text);
    EXPECT_EQ(v.riskColor, c.color);
    EXPECT_EQ(Figure(v, "balancebail")->text, "2000.00");
    // Closed and floating profit together: 5000 - 2000 = 3000 hundredths. For a member both are in
    // hundredths, unlike the client's floating profit.
    EXPECT_EQ(Figure(v, "会员对冲盈亏")->text, "30.00");
    EXPECT_EQ(Figure(v, "会员净盈亏")->text, "15.00");
    // Left out of the view altogether, not shown as zero.
    EXPECT_EQ(Figure(v, "浮动盈亏"), nullptr);
  }
}

TEST_F(FundsPanelTest, TheBarShowsTheViewAndPassesZeroForFiguresItLacks) {
  CDlgBase* dlg = Window("dlg_spot_member");
  stuUserFund f;
  f.dbRiskRate = 0.25;
  f.eUserStatus = '1';
  f.iNetWorth = 300000;
  // With no used margin the free margin equals the net worth, so 3000.00 appears twice among the
  // alert values.
  const auto alerts = ShowFundsView(dlg, ComputeFundsView(f, {false, 0, 0, 1}));
  auto* risk = dynamic_cast<CControlBaseFont*>(dlg->GetControl("text_risk"));
  EXPECT_EQ(risk->GetTitle(), "400.00%正常");
  EXPECT_EQ(risk->GetTextColor(), Color::Rgb(0, 255, 0));
  auto* net = dynamic_cast<CControlBaseFont*>(dlg->GetControl("净值"));
  EXPECT_EQ(net->GetTitle(), "3000.00");
  EXPECT_EQ(net->GetTextColor(), kRiseColor);
  // A member's risk ratio and the client-only floating profit go to the alerts as 0.
  EXPECT_EQ(alerts, (std::array<std::string, 4>{"0", "3000.00", "3000.00", "0"}));
}
