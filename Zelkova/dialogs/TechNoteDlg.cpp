/*
 * Looks up a formula's note by kind and name in an INI file and shows it in a modal window.
 * ShowNote joins the two halves: it fills caption and text first, because OnInitDialog copies them
 * into the controls when the dialog starts.
 */
#include "TechNoteDlg.h"

#include "FormulaFolder.h"
#include "IniParser.h"
#include "Translate.h"

namespace zelkova::dialogs {

// Language texts stand in until the setters replace them.
CTechNoteDlg::CTechNoteDlg(CDlgBase* parent) : m_parent(parent), m_caption(Lang(10005)), m_text(Lang(10006)) {}

int CTechNoteDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_technote", m_parent);
  if (!m_dlg) return IDCANCEL;
  return RunModal(m_dlg, new CForwardHandler<CTechNoteDlg>(this));
}

void CTechNoteDlg::OnInitDialog() {
  TranslateDialog(11048, m_dlg);
  m_dlg->SetTitle(m_caption);
  SetControlText(m_dlg, "title", m_caption);
  SetControlText(m_dlg, "1133", m_text);
}

LRESULT CTechNoteDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) {
  if (msg == MSG_BUTTON_UP && name == "1") {
    m_dlg->EndDialog(IDOK);
    return 1;
  }
  return 0;
}

// The lookup uses the GBK name as key; only the value found is converted to UTF-8.
std::string ReadNote(const char* kindKey, const std::string& name) {
  CIniParser ini;
  ini.SetIniFile((FormulaFolder() + "TechDesc.tch").c_str());
  ini.LocateRegion(nullptr, kindKey);
  const char* value = ini.ValOf(name.c_str());
  return value ? ToUtf8(value) : std::string();
}

void ShowNote(CDlgBase* parent, const char* kindKey, const std::string& name) {
  CTechNoteDlg dlg(parent);
  dlg.SetNoteCaption(ToUtf8(name));
  // A missing note replaces the default text with an empty one.
  dlg.SetNoteText(ReadNote(kindKey, name));
  dlg.DoModal();
}

}  // namespace zelkova::dialogs
