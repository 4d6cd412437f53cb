#include "shell/spot/SpotOrderActions.h"

#include <mutex>

#include "base/Gbk.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct.pb.h"
#include "session/DataProcess.h"

using QX::TRADE::OUTSTRUCT_PROTO::OutNewOrderReq;
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
constexpr int kOrderReq = 80005;
constexpr int kDeleteReq = 80009;
}  // namespace

stuSenderIds CloseSenderIds(const std::string& type, const std::string& typeD, int64_t userId, int64_t memberId) {
  const bool client = type == "1";
  return {client ? userId : memberId, client && typeD == "0" ? memberId : userId};
}

CSpotOrderActions::CSpotOrderActions(CDataProcess& session, CDlgBase* parent, OrderSendFn send)
    : m_session(session), m_pParent(parent), m_send(std::move(send)) {
  if (!m_send)
    m_send = [this](int msgId, const google::protobuf::MessageLite& body) { m_session.SendSessionRequest(msgId, &body); };
}

bool CSpotOrderActions::Confirm(const std::string& text) {
  return DuiSystem::MessageBox(m_pParent, text, "", MB_YESNO) == IDYES;
}

void CSpotOrderActions::Send(int msgId, const OutNewOrderReq& request) { m_send(msgId, request); }

stuSenderIds CSpotOrderActions::Ids() {
  const int64_t user = m_session.SessionUserId();
  std::lock_guard lock(m_session.m_csData);
  return CloseSenderIds(m_session.m_strType, m_session.m_strTypeD, user, m_session.m_iMemberId);
}

bool CSpotOrderActions::CloseAll() {
  OutNewOrderReq req;
  const stuSenderIds ids = Ids();
  req.set_iuid(ids.uid);
  req.set_etradetype(proto::E_TradeType_Close);
  req.set_iordersn(-1);
  req.set_eoperatortype(proto::E_OpType_Pc);
  req.set_ioperatorid(ids.operatorId);
  if (!Confirm("你确认全部平仓吗?") || !Confirm("请再次确认是否全部平仓?")) return false;
  Send(kOrderReq, req);
  return true;
}

bool CSpotOrderActions::CloseByGoods(const std::string& code) {
  OutNewOrderReq req;
  const stuSenderIds ids = Ids();
  req.set_iuid(ids.uid);
  req.set_szgoodscode(base::Utf8ToGbk(code));
  req.set_etradetype(proto::E_TradeType_Close);
  req.set_iordersn(-2);
  req.set_eoperatortype(proto::E_OpType_Pc);
  req.set_ioperatorid(ids.operatorId);
  // The skin's prompt is plain text: the code is appended, never formatted into it.
  if (!Confirm(DuiSystem::ExpandStringRefs("[ClosePrompt1]") + "：" + code)) return false;
  Send(kOrderReq, req);
  return true;
}

bool CSpotOrderActions::Deliver(const std::string& code, int64_t orderNumber, double quantity, bool custom) {
  const std::string number = std::to_string(orderNumber);
  if (custom) {
    if (DuiSystem::MessageBox(m_pParent, DuiSystem::ExpandStringRefs("[900]"), "", MB_YESNO) != IDYES) return false;
    const std::string ask = "单号：" + number + "\r\n" + DuiSystem::ExpandStringRefs("[901]");
    if (!Confirm(ask)) return false;
    DuiSystem::MessageBox(m_pParent, "再次确认" + ask + DuiSystem::ExpandStringRefs("[902]"), "", MB_OK);
    return false;
  }
  const int64_t user = m_session.SessionUserId();
  OutNewOrderReq req;
  req.set_iuid(user);
  req.set_szgoodscode(base::Utf8ToGbk(code));
  req.set_etradetype(proto::E_TradeType_Delivery);
  req.set_iordersn(orderNumber);
  req.set_dborderamount(quantity);
  req.set_eoperatortype(proto::E_OpType_Pc);
  req.set_ioperatorid(user);
  if (!Confirm("你确认需要交收吗?\n\r单号：" + number) || !Confirm("你确认真的需要交收吗?请再次确认\n\r单号：" + number))
    return false;
  Send(kOrderReq, req);
  return true;
}

bool CSpotOrderActions::DeleteLimitOrder(int64_t orderNumber) {
  if (!Confirm("你确认删除订单吗？单号：" + std::to_string(orderNumber))) return false;
  const int64_t user = m_session.SessionUserId();
  OutNewOrderReq req;
  req.set_iuid(user);
  req.set_etradetype(proto::E_TradeType_Other);
  req.set_iordersn(orderNumber);
  req.set_eoperatortype(proto::E_OpType_Pc);
  req.set_ioperatorid(user);
  Send(kDeleteReq, req);
  return true;
}
