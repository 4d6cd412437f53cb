// The shell's dialogs that run one handler modally: created by their skin
// name, the handler given the dialog and attached, run, then removed (which
// frees the handler). `after` reads the handler's result while it still lives.
#pragma once

#include <string>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"

template <class Handler, class After>
bool RunModalHandler(const std::string& layout, CDlgBase* parent, Handler* handler, After after) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, parent, "", TRUE, 0, TRUE);
  if (dlg == nullptr) {
    delete handler;
    return false;
  }
  handler->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  dlg->DoModal();
  after(*handler);
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return true;
}

template <class Handler>
bool RunModalHandler(const std::string& layout, CDlgBase* parent, Handler* handler) {
  return RunModalHandler(layout, parent, handler, [](Handler&) {});
}
