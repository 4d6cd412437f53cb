/*
 * Converts wire messages into the session's records and one-character codes into display texts,
 * calling the functions directly with no store or session in between. The numbers show which
 * fields are scaled by the record's decimals, which by hundredths and which not at all. The code
 * texts depend partly on strings supplied by the shell.
 */
#include <gtest/gtest.h>

#include "FakeShell.h"
#include "base/Gbk.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/LtCodeTexts.h"
#include "session/LtWireRecords.h"

namespace lt = QX::TRADE::OUTSTRUCT_PROTO;

TEST(LtRecords, OrdersScalePricesByTheirDecimalsAndMoneyByHundredths) {
  lt::LTOutOrder m;
  m.set_iuid(7);
  m.set_imindecimal(2);
  // With two decimals 12345 becomes 123.45. Bail and funds are divided by 100 whatever the
  // decimals say: 5000 becomes 50.
  m.set_iorderprice(12345);
  m.set_iopponnentprice(-250);
  m.set_ibail(5000);
  m.set_itradefunds(1);
  m.set_iopponnentamount(3.5);
  m.set_szgoodsname(base::Utf8ToGbk("白银"));
  stuLtOrder r;
  ConvertLtOrder(m, r);
  EXPECT_DOUBLE_EQ(r.iOrderPrice, 123.45);
  EXPECT_DOUBLE_EQ(r.iOpponnentPrice, -2.5);
  EXPECT_DOUBLE_EQ(r.iBail, 50.0);
  EXPECT_DOUBLE_EQ(r.iTradeFunds, 0.01);
  EXPECT_DOUBLE_EQ(r.iOpponnentAmount, 3.5);  // a quantity, not money
  EXPECT_EQ(r.szGoodsName, "白银");
  EXPECT_EQ(r.iMinDecimal, 2);

  // An unset decimals count leaves prices as sent.
  lt::LTOutListOrder l;
  l.set_iorderprice(77);
  stuLtListOrder lr;
  ConvertLtListOrder(l, lr);
  EXPECT_DOUBLE_EQ(lr.iOrderPrice, 77.0);
}

TEST(LtRecords, FundsGoodsGroupsAndBankRecords) {
  lt::OutUserFund f;
  f.set_iuid(1);
  // The risk rate turns from percent into a ratio, 150 to 1.5, while the bail call level below
  // keeps its 80.
  f.set_dbriskrate(150.0);
  f.set_ibalance(123456);
  f.set_dbcustomerbailcalllevel(80.0);
  stuLtUserFund fr;
  ConvertLtUserFund(f, fr);
  EXPECT_DOUBLE_EQ(fr.dbRiskRate, 1.5);
  EXPECT_DOUBLE_EQ(fr.iBalance, 1234.56);
  EXPECT_DOUBLE_EQ(fr.dbCustomerBailCallLevel, 80.0);

  lt::LTOutGoods g;
  // Goods keep this price as the raw integer beside its decimals, unlike the prices of orders.
  g.set_ilastreckonprice(98765);
  g.set_imindecimal(2);
  // The record keeps 32 bits, so 2^32 + 30 comes out as 30.
  g.set_ivalidateday((int64_t{1} << 32) + 30);
  stuLtGoods gr;
  ConvertLtGoods(g, gr);
  EXPECT_EQ(gr.iLastReckonPrice, 98765);
  EXPECT_EQ(gr.iValidateDay, 30);

  stuLtGoodsGroup group;
  // Converting into a used record drops its goods list, so goods have to be entered after their
  // group was converted.
  group.mapGoods["AG"] = "白银";
  lt::LTOutGoodGroup gm;
  gm.set_igroupid(4);
  ConvertLtGoodsGroup(gm, group);
  EXPECT_TRUE(group.mapGoods.empty());
  EXPECT_EQ(group.iGroupId, 4);

  lt::OutInOutFund b;
  b.set_iexchsn(int64_t{5000000000});
  b.set_iamount(12345);
  b.set_einouttype(lt::E_InOut_Funds_Type_Out);
  stuLtInOutFund br;
  ConvertLtInOutFund(b, br);
  EXPECT_EQ(br.iExchSn, int64_t{5000000000});  // all 64 bits of the serial
  EXPECT_EQ(br.iAmount, 12345);                // unscaled
  // The enum's value is the character code itself, so it can be compared with a digit character.
  EXPECT_EQ(br.eInoutType, '4');
}

TEST(LtCodeTexts, StatusesSidesAndFlowTypes) {
  FakeShell shell;
  // Some texts are built around these: CHARGE makes the text for '6', and MONEYOUT ends up in
  // brackets for 'M'.
  shell.strings = {{"MONEYIN", "入金"}, {"MONEYOUT", "出金"}, {"CHARGE", "手续费"}, {"SUMSWAP", "延期费"},
                   {"FundsType1", "红冲"}, {"FundsType2", "蓝补"}};
  // Code 0 and the character '0' are different inputs with different texts. Unknown codes yield a
  // filler word in some functions and an empty text in others, and a missing shell yields an empty
  // text. Cell and message wording may differ for the same code, as for '5' and '7'.
  struct {
    std::string got, want;
  } cases[] = {
      {GetLtOrderStatusText(0), "其它"},
      {GetLtOrderStatusText('0'), "所有"},
      {GetLtOrderStatusText('7'), "部分成交"},
      {GetLtOrderStatusText('A'), "未知"},
      {GetLtDeliveryStatusText(0), "未知"},
      {GetLtDeliveryStatusText('0'), "交收结束"},
      {GetLtDeliveryStatusText('8'), "双方违约撤销"},
      {GetListingSideText('b', '1'), "买方挂牌"},
      {GetListingSideText('x', '4'), "未知还价"},
      {GetListingSideText('s', 0), "卖方未知"},
      {GetLtFundFlowTypeText(0, &shell), "其它"},
      {GetLtFundFlowTypeText('6', &shell), "支付手续费"},
      {GetLtFundFlowTypeText('4', &shell), "支付延期费"},
      {GetLtFundFlowTypeText('M', &shell), "冲正处理(出金)"},
      {GetLtFundFlowTypeText(':', &shell), ""},
      {GetLtFundFlowTypeText('Q', &shell), ""},
      {GetLtFundFlowTypeText('1', nullptr), ""},
      {GetLtInOutTypeCell('5', &shell), "蓝补"},
      {GetLtInOutTypeMessage('5', &shell), "银行"},
      {GetLtInOutTypeCell('9', &shell), "其它"},
      {GetLtInOutTypeCell('4', &shell), "出金"},
      {GetLtInOutStatusCell('7'), "其它"},
      {GetLtInOutStatusMessage('7'), "已受理"},
      {GetLtInOutStatusMessage('0'), "已受理"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}
