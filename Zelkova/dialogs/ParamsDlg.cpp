/*
 * Modal editor for a parameter description. The caller sets formula and text before DoModal; OK
 * accepts the text only if a formula is set, the GBK form fits and the description parser finds it
 * valid, and otherwise the dialog stays open. GetQuotedText then hands the result out in GBK.
 */
#include "ParamsDlg.h"

#include <cstring>

#include "ParamsDescParse.h"
#include "Parser.h"
#include "Translate.h"

namespace zelkova::dialogs {

int CParamsDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_params", m_parent);
  if (!m_dlg) return IDCANCEL;
  return RunModal(m_dlg, new CForwardHandler<CParamsDlg>(this));
}

int CParamsDlg::GetQuotedText(char* buf, int size) const {
  if (!buf || size < 0) return 0;
  if (size == 0) return 1;
  // Zero-filling and copying at most size - 1 bytes keep the buffer terminated; a size of 10
  // leaves room for 9 bytes before quoting.
  std::memset(buf, 0, size_t(size));
  std::string gbk = ToGbk(m_text);
  size_t n = GbkPrefix(gbk.c_str(), gbk.size(), size_t(size) - 1);
  std::memcpy(buf, gbk.data(), n);
  CParamsDescParse::QuoteText(buf, size);
  return 1;
}

void CParamsDlg::OnInitDialog() {
  TranslateDialog(133, m_dlg);
  SetControlText(m_dlg, "2028", m_text);
}

LRESULT CParamsDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) {
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "2") {
    m_dlg->EndDialog(IDCANCEL);
    return 1;
  }
  if (name != "1") return 0;
  // The text is taken over before the checks, so a refused entry stays in m_text even if the user
  // then cancels.
  m_text = ControlText(m_dlg, "2028");
  if (m_name.empty() || m_kind < 0) {
    Message(m_dlg, Lang(10001));
    return 1;
  }
  // The limit applies to GBK bytes: at two bytes each, 500 Chinese characters fill it.
  const std::string gbk = ToGbk(m_text);
  if (gbk.size() > kMaxText) {
    Message(m_dlg, "参数说明有" + std::to_string(gbk.size()) + "字节, 最多可保存" + std::to_string(kMaxText) +
                       "字节, 请删减后再确定!");
    return 1;
  }
  if (!CParamsDescParse::IsValidDesc(gbk.c_str())) {
    Message(m_dlg, Lang(10002));
    return 1;
  }
  m_dlg->EndDialog(IDOK);
  return 1;
}

}  // namespace zelkova::dialogs
