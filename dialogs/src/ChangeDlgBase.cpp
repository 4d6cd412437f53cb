#include "dialogs/ChangeDlgBase.h"

#include <cstdlib>

#include "dui/DlgBase.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kChangeOrderReq = 80007;
}

void CChangeDlgBase::SetRow(const stuChangeRow& row) {
  m_row = row;
  m_strCode = row.code;
}

void CChangeDlgBase::InitChange(const std::string& detailName, const std::string& priceName,
                                const std::string& priceEdit) {
  SetText("symbol", m_row.code);
  SetText("textnum", m_row.quantity);
  SetText(detailName, m_row.detail);
  SetText("textprice1", m_row.slPrice);
  SetText("止损价", m_row.slPrice);
  SetText("textprice2", m_row.tpPrice);
  SetText("止盈价", m_row.tpPrice);
  SetText(priceName, m_row.price);
  if (!priceEdit.empty()) SetText(priceEdit, m_row.price);
  SetText("btn.change", "修改      单号:" + m_row.orderNo);
  bool known;
  {
    std::lock_guard<base::CriticalSection> view(m_csView);
    {
      std::lock_guard<base::CriticalSection> lock(m_pSession->m_csData);
      const stuCodeInfo* record = m_pSession->FindCodeInfo(m_strCode);
      known = record != nullptr;
      if (known) {
        TakePrices(*record);
        m_pSession->m_strOrderCode = m_strCode;
      }
    }
    if (known) ShowPrices();
  }
  // The change carries a serial of its own, so that its answer is told from
  // the answers to other dialogs' requests.
  TakeSerial();
  if (known)
    StartPolling(1);
  else if (m_pDlg != nullptr)
    m_pDlg->PostMessage(kEndDialog, 2);
}

bool CChangeDlgBase::StepStops(const std::string& name) {
  std::lock_guard<base::CriticalSection> view(m_csView);
  const int d = m_goods.iMinDecimal;
  if (name == "btn.up1") StepEdit("止损价", Range(kSlRange), 1, d);
  else if (name == "btn.down1") StepEdit("止损价", Range(kSlRange), -1, d);
  else if (name == "btn.up2") StepEdit("止盈价", Range(kTpRange), 1, d);
  else if (name == "btn.down2") StepEdit("止盈价", Range(kTpRange), -1, d);
  else return false;
  return true;
}

void CChangeDlgBase::ShowResultView(bool back, const std::string& text) {
  Show("Div_M", back);
  Show("btn.change", back);
  Show("结果", !back);
  Show("btn.ok", !back);
  if (!back) SetText("结果", text);
  if (back) Enable("btn.change", true);
}

void CChangeDlgBase::OnChange() {
  Enable("btn.change", false);
  MarkSent();
  std::string sellText;
  int decimals;
  {
    std::lock_guard<base::CriticalSection> view(m_csView);
    sellText = m_goods.strSell;
    decimals = m_goods.iMinDecimal;
  }
  const int64_t userId = UserId();
  proto::OutNewOrderReq request;
  request.set_iuid(userId);
  request.set_szgoodscode(base::Utf8ToGbk(m_strCode));
  // The exchange finds the position or order by its number, whatever its direction.
  request.set_edirection(proto::E_Order_Sell);
  request.set_etradetype(proto::E_TradeType_Open);
  request.set_iclientprice(ParsePriceTicks(sellText, decimals));
  request.set_iordersn(std::strtoll(m_row.orderNo.c_str(), nullptr, 10));
  request.set_islprice(ParsePriceTicks(Text("止损价"), decimals));
  request.set_itpprice(ParsePriceTicks(Text("止盈价"), decimals));
  request.set_efillpollcy(proto::E_FillPollcy_All_Or_Null);
  request.set_evalidtype(proto::E_ValidateType_Forever);
  request.set_eoperatortype(proto::E_OpType_Pc);
  request.set_ioperatorid(userId);
  FillChange(request);
  SendRequest(kChangeOrderReq, request);
}
