// Reading and writing a dialog's controls by name, for the account dialogs.
// A missing control reads as empty and ignores writes.
#pragma once

#include <string>

class CDlgBase;

// The shown text of an edit, combo box or any control with a title.
std::string DlgText(CDlgBase* dlg, const std::string& name);
// Sets the title; false when the control is missing.
bool DlgSetText(CDlgBase* dlg, const std::string& name, const std::string& text);
bool DlgHas(CDlgBase* dlg, const std::string& name);
bool DlgChecked(CDlgBase* dlg, const std::string& name);
void DlgShow(CDlgBase* dlg, const std::string& name, bool show);
void DlgEnable(CDlgBase* dlg, const std::string& name, bool enable);
// The value of the combo box's chosen item; empty when none is chosen.
std::string DlgComboValue(CDlgBase* dlg, const std::string& name);
// Ends the modal run as the toolkit's close does (message 1029, cancel).
void DlgClose(CDlgBase* dlg);
// The box "提示" of 370 × 200 over the dialog; returns 0 for the caller to pass on.
int DlgRefuse(CDlgBase* dlg, const std::string& text);
void DlgRaise(CDlgBase* dlg, bool topmost);
