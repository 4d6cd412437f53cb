// The small dialogs that show something and close: the electronic contract
// of an open position, the order-entry settings, the two web page dialogs and the quality attributes of a listing goods.
// Each opener runs its dialog modally on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dui/DuiHandler.h"
#include "session/ClientConfig.h"
#include "session/LtRecords.h"

class CDlgBase;

// --- Pure helpers ---
// The template with each "%s" replaced in order by the next value, taken as
// plain text ("%" in a value stays as it is), "%%" written as "%", and any
// other "%" kept; missing values leave "". Never cut.
std::string FillTextTemplate(const std::string& templ, const std::vector<std::string>& values);
// "name:value,name:value" into a map; pairs with an empty name or value are dropped.
std::map<std::string, std::string> ParseQualityAttributes(const std::string& text);
// A value that would break the "name:value,..." text.
bool QualityValueRefused(const std::string& value);

class CViewerDialog : public CDuiHandler {
 public:
  void SetDialog(CDlgBase* dlg) { m_pDlg = dlg; }

 protected:
  CDlgBase* m_pDlg = nullptr;
};

// Runs the viewer modally; `after` reads its result while it still lives.
// False (the handler freed) when the dialog cannot be created.
bool RunViewerDialog(const std::string& layout, CViewerDialog* handler,
                     const std::function<void(CViewerDialog&)>& after = {});

class CDuiShowXy : public CViewerDialog {
 public:
  void SetOrderNumber(int64_t number) { m_iOrderNumber = number; }
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int64_t m_iOrderNumber = -1;
};

class CDuiSysSetDlg : public CViewerDialog {
 public:
  explicit CDuiSysSetDlg(std::shared_ptr<CClientConfig> config) : m_config(std::move(config)) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::shared_ptr<CClientConfig> m_config;
  stuOrderSettings m_settings;
};

class CDuiWebDlg : public CViewerDialog {
 public:
  CDuiWebDlg(std::string url, std::string title, std::string browserControl = "ie_ctrl")
      : m_strUrl(std::move(url)), m_strTitle(std::move(title)), m_strBrowser(std::move(browserControl)) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string m_strUrl, m_strTitle, m_strBrowser;
};

class CDlgDuiWebSLSymbol : public CDuiWebDlg {
 public:
  CDlgDuiWebSLSymbol(std::string url, std::string title)
      : CDuiWebDlg(std::move(url), std::move(title), "Ie_WebFsSymbol") {}
};

class CDuiQualityDetailtDlg : public CViewerDialog {
 public:
  CDuiQualityDetailtDlg(std::string code, std::string attributes, bool readOnly,
                        std::map<std::string, stuLtAttribute> definitions)
      : m_strCode(std::move(code)), m_strAttrib(std::move(attributes)), m_bReadOnly(readOnly),
        m_definitions(std::move(definitions)) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override;
  const std::string& Attributes() const { return m_strAttrib; }

 private:
  std::string m_strCode, m_strAttrib;
  bool m_bReadOnly;
  std::map<std::string, stuLtAttribute> m_definitions;
  int m_iNextLabel = 1;
};

// --- Openers for the main window ---
// "dlg_ShowEContract" for the open position of that order number.
bool ShowEContractDlg(int64_t orderNumber);
// "dlg_SysSet" over config.ini in the program folder.
bool ShowSysSetDlg();
// "dlg_web" with a local page (a path or a "file://" address); remote
// addresses go to the browser launcher instead (http and https only).
bool ShowWebDlg(const std::string& url, const std::string& title);
// "dlg_WebFsSymbol": the goods-information template with "%s" replaced by
// the goods code percent-encoded (as plain text, never a format), titled
// "商品信息 code:name"; a web address goes to the browser launcher instead.
bool ShowWebSymbolDlg(const std::string& urlTemplate, const std::string& code, const std::string& name);
// "dlg_QualityDetail" for a listing goods; the attribute text after the
// dialog: the new one after "btn.OK", the old one otherwise.
std::string ShowQualityDetailDlg(const std::string& code, const std::string& attributes, bool readOnly);
