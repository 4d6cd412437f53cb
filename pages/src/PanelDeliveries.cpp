// The delivery pages on the panel: the store's bill and warehouse refills,
// and the pages' controls with the questions asked before a bill is
// registered, printed or cancelled.
#include <string>

#include "dui/DuiDefs.h"
#include "pages/JsNodes.h"
#include "pages/PanelPages.h"

namespace {

// The bill number after a row button's prefix; 0 when the rest is no number.
int64_t BillOf(const std::string& name, const std::string& prefix) {
  int64_t id = 0;
  return ParseTypedCount(name.substr(prefix.size()), id) ? id : 0;
}

}  // namespace

void CSlPanelPages::FillList(ESlList list, const std::vector<stuSlDelivery>& rows) {
  CJsNode4* query = CJsNode4::GetInstance();
  if (list == ESlList::HisDeliveries) {
    query->FillBills(rows);
    return;
  }
  if (list != ESlList::Deliveries) return;
  // A query page showing a history keeps it until the next query.
  const bool history = query->IsHistory();
  CJsNode1::GetInstance()->FillBills(rows);
  CJsNode2::GetInstance()->FillBills(rows);
  CJsNode3::GetInstance()->FillBills(rows);
  if (!history) query->FillBills(rows);
}

void CSlPanelPages::SetDeliveryPrintOpener(std::function<void(int64_t)> opener) {
  std::lock_guard<std::mutex> lock(m_cs);
  m_printOpener = std::move(opener);
}

LRESULT CSlPanelPages::RouteDeliveryMessage(const std::string& name, UINT msg) {
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == CJsNode1::kSubmit) {
    CJsNode1* page = CJsNode1::GetInstance();
    if (page->Confirm("确定要注册提货单吗？")) page->DoSubmit();
    return 1;
  }
  for (const char* prefix : {"JsPrint", "Jsn3LC"}) {
    if (!name.starts_with(prefix)) continue;
    const std::string number = name.substr(std::string(prefix).size());
    if (number.empty()) return 1;
    const int64_t bill = BillOf(name, prefix);
    if (prefix == std::string("Jsn3LC")) {
      CJsNode3* page = CJsNode3::GetInstance();
      if (page->Confirm("确定要撤销提货单：" + number + "吗？")) page->CancelDelivery(bill);
      return 1;
    }
    if (!CJsNode2::GetInstance()->Confirm("确定要打印提货单：" + number + "吗？")) return 1;
    m_iSelectedDelivery = bill;
    std::function<void(int64_t)> opener;
    {
      std::lock_guard<std::mutex> lock(m_cs);
      opener = m_printOpener;
    }
    if (opener && bill > 0) opener(bill);
    return 1;
  }
  CJsNode4* query = CJsNode4::GetInstance();
  if (name == CJsNode4::kQuery) return query->DoQuery();
  if (name.starts_with("Js_n4_d1_r")) return query->OnRadioChange(name);
  return 0;
}
