#include "account/DuiPrintDorderDlg.h"

#include <cstdio>
#include <ctime>

#include "account/DuiReportControls.h"
#include "account/SaveFileDlg.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "session/PriceFunctions.h"
#include "session/commands/AccountRequests.h"
#include "toolkit/UnsentBox.h"

namespace {

template <class... A>
std::string Format(const char* fmt, A... a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a...);
  return buf;
}

}  // namespace

std::string DeliveryPieces(double amount, double conversion) {
  long long divisor = static_cast<long long>(conversion);
  if (divisor == 0) divisor = 1;
  return Format("%.f", amount / static_cast<double>(divisor));
}

void CDuiPrintDorderDlg::OnInit() {
  // Without a delivery there is nothing to print and nothing to report.
  if (!FillPage()) Enable("Print", false);
  RaiseTopmost();
}

bool CDuiPrintDorderDlg::FillPage() {
  const std::optional<stuPrintOrder> order = m_lookup ? m_lookup(m_iDeliveryId) : std::nullopt;
  if (!order) return false;
  auto* page = m_pDlg != nullptr ? dynamic_cast<CDuiPrintContract*>(m_pDlg->GetControl("PrintDorder")) : nullptr;
  if (page == nullptr) return false;
  const stuPrintDelivery& d = order->delivery;
  const stuSessionUser session = m_pStore->Session().UserCopy();
  const std::string& user = session.strUserName;
  const std::string& account = session.strAccount;
  std::tm tm{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &tm);
  char printed[32];
  std::strftime(printed, sizeof printed, "%Y:%m:%d %H:%M:%S", &tm);
  const std::vector<std::string> row = {
      "提货方:" + user + "(" + account + ")",
      "证件号(身份证):" + d.szIdCode,
      "联系电话:" + d.szLinkTel,
      "提货单申请日期:" + d.szApplyDate,
      Format("提货单号:%lld", static_cast<long long>(d.iDeliveryID)),
      "提货截止期:" + d.szExpiredDate,
      "交收仓库:" + d.szWareHouseName,
      std::string("打印日期:") + printed,
  };
  page->WithPage([&](CReportPage& p) {
    p.Clear();
    p.SetTopBlock(DuiSystem::ExpandStringRefs("[PrintDOrderTitle]"), {row});
    p.AddTable("", {"商品名称", "商品代码", "单位", "交收数量", "交收件数", "单价", "总金额"},
               {{0,
                 {d.szGoodsName, d.szGoodsCode, order->goods.ssDeliveryUnit, Format("%.f", d.dbDeliveryAmount),
                  DeliveryPieces(d.dbDeliveryAmount, order->goods.dbDelitradeConversion),
                  d.iRegisterPrice == 0 ? "0" : FormatDecimal(false, d.iRegisterPrice, d.iMinDecimal),
                  Format("%.2f", d.iDeliveryFund)}}});
    return 0;
  });
  page->LayoutPage();
  return true;
}

LRESULT CDuiPrintDorderDlg::OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                         LPARAM lParam) {
  if (LRESULT r = CDuiHandler::OnDuiMessage(uID, strName, uMsg, wParam, lParam)) return r;
  if (uMsg != MSG_BUTTON_UP) return 0;
  if (strName == "btn.close" || strName == "btn.Ok") {
    Close();
    return 1;
  }
  if (strName == "Print") return SaveAsPicture();
  return 0;
}

int CDuiPrintDorderDlg::SaveAsPicture() {
  auto* page = m_pDlg != nullptr ? dynamic_cast<CDuiPrintContract*>(m_pDlg->GetControl("PrintDorder")) : nullptr;
  if (page == nullptr) return 1;
  if (page->WithPage([](CReportPage& p) { return p.Height(); }) > CReportPage::kMaxPageHeight) {
    Refuse("提货单太长，无法保存为一张图片。");
    return 1;
  }
  const auto path = AskSavePath(m_pDlg, "保存提货单", Format("提货单%lld.png", static_cast<long long>(m_iDeliveryId)));
  if (!path) return 0;
  if (!page->SavePng(*path)) {
    Refuse("提货单图片没有保存：文件名须以 .png、.bmp、.jpeg、.gif 或 .tiff 结尾，且所选文件夹可以写入。");
    return 1;
  }
  Enable("Print", false);
  if (m_sender) {
    m_sender(m_iDeliveryId);
    return 1;
  }
  CDataProcess& session = m_pStore->Session();
  stuSlDeliveryBill bill;
  bill.iUid = bill.iOperatorId = session.StoreUserId();
  bill.iDeliveryID = m_iDeliveryId;
  bill.eOperatorType = kOperatorPc;
  const E_SendResult sent = CAccountRequests(session).PrintDelivery(bill);
  // The picture is saved; the exchange did not hear of the print, so it may be tried again.
  if (!TellUnsent(sent, m_pDlg)) Enable("Print", true);
  return 1;
}
