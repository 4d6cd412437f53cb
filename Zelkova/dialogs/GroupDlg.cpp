/*
 * Modal prompt for a group name. OK copies the edit's text, shortened if necessary, into the
 * member the caller reads afterwards; Cancel leaves that member as it was.
 */
#include "GroupDlg.h"

#include "Translate.h"

namespace zelkova::dialogs {

int CGroupDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_group", m_parent);
  if (!m_dlg) return IDCANCEL;
  return RunModal(m_dlg, new CForwardHandler<CGroupDlg>(this));
}

void CGroupDlg::OnInitDialog() { TranslateDialog(11047, m_dlg); }

LRESULT CGroupDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) {
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "1") {
    std::string text = ControlText(m_dlg, "11003");
    // At most 99 characters, cut on a character boundary.
    size_t chars = 0, i = 0;
    // Only UTF-8 lead bytes are counted. The loop stops on the lead byte of the 100th character,
    // so the cut keeps 99 whole ones; shorter text runs to its end.
    for (; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > 99) break;
    m_name = text.substr(0, i);
    m_dlg->EndDialog(IDOK);
    return 1;
  }
  if (name == "2") {
    m_dlg->EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

}  // namespace zelkova::dialogs
