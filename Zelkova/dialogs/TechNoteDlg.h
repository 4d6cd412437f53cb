// CTechNoteDlg shows the note of a formula (TechDesc.tch in the formula folder).
#pragma once

#include "DialogHost.h"

namespace zelkova::dialogs {

class CTechNoteDlg {
 public:
  explicit CTechNoteDlg(CDlgBase* parent);
  int DoModal();
  void SetNoteCaption(const std::string& utf8) { m_caption = utf8; }
  void SetNoteText(const std::string& utf8) { m_text = utf8; }

  void OnInitDialog();
  LRESULT OnMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  CDlgBase* m_parent;
  CDlgBase* m_dlg = nullptr;
  std::string m_caption, m_text;
};

// The note of formula `name` (GBK) of the kind whose key is `kindKey`, as UTF-8
// with CR LF line breaks; empty when the file, region or key is missing.
std::string ReadNote(const char* kindKey, const std::string& name);
// Reads the note and shows it with the formula's name as caption.
void ShowNote(CDlgBase* parent, const char* kindKey, const std::string& name);

}  // namespace zelkova::dialogs
