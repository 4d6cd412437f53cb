/*
 * Shows a web address either through the session's OpenUrl or in a modal dialog with a built-in
 * browser control. Both entry functions choose by IsRemote: remote addresses go to OpenUrl, the
 * rest open in the dialog. The symbol variant first puts the encoded code into its address
 * template.
 */
#include "account/AccountDlgControls.h"
#include "account/FtpUpload.h"
#include "account/ViewerDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiWebView.h"
#include "session/DataProcess.h"

namespace {
bool IsRemote(const std::string& url) {
  const std::size_t colon = url.find("://");
  return colon != std::string::npos && url.compare(0, colon, "file") != 0 && colon > 1;
}
}  // namespace

void CDuiWebDlg::OnInit() {
  DlgSetText(m_pDlg, "title", m_strTitle);
  if (auto* web = dynamic_cast<CDuiWebView*>(m_pDlg->GetControl(m_strBrowser))) {
    // Set before Navigate, so the opener is in place when the first page loads.
    web->SetLinkOpener([](const std::string& address) { CDataProcess::GetInstance()->OpenUrl(address); });
    web->Navigate(m_strUrl);
  }
  DlgRaise(m_pDlg, false);
}

LRESULT CDuiWebDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg == MSG_BUTTON_UP && (name == "btn.close" || name == "btn.ok")) {
    DlgClose(m_pDlg);
    return 1;
  }
  return 0;
}

bool ShowWebDlg(const std::string& url, const std::string& title) {
  if (IsRemote(url)) return CDataProcess::GetInstance()->OpenUrl(url) != 0;
  return RunViewerDialog("dlg_web", new CDuiWebDlg(url, title));
}

bool ShowWebSymbolDlg(const std::string& urlTemplate, const std::string& code, const std::string& name) {
  // The code goes in percent-encoded: a code with "&", "#" or "/" stays one value.
  const std::string url = FillTextTemplate(urlTemplate, {PercentEncode(code)});
  if (IsRemote(url)) return CDataProcess::GetInstance()->OpenUrl(url) != 0;
  return RunViewerDialog("dlg_WebFsSymbol", new CDlgDuiWebSLSymbol(url, "商品信息 " + code + ":" + name));
}
