// A dialog that runs one handler modally: created by its skin name, the
// handler given the dialog and attached, `before` run, the dialog run, `after`
// run while the handler still lives (to read its result), then both removed
// (which frees the handler). A layout that cannot be created frees the handler.
#pragma once

#include <string>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"

template <class Handler, class Before, class After>
bool RunModalHandler(const std::string& layout, CDlgBase* parent, Handler* handler, Before before, After after) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, parent, "", TRUE, 0, TRUE);
  if (dlg == nullptr) {
    delete handler;
    return false;
  }
  handler->SetDialog(dlg);
  DuiSystem::AddHandler(dlg, handler, "", FALSE);
  before(*handler);
  dlg->DoModal();
  after(*handler);
  DuiSystem::RemoveHandler(handler);
  DuiSystem::RemoveDialog(dlg);
  return true;
}

template <class Handler, class After>
bool RunModalHandler(const std::string& layout, CDlgBase* parent, Handler* handler, After after) {
  return RunModalHandler(layout, parent, handler, [](Handler&) {}, after);
}

template <class Handler>
bool RunModalHandler(const std::string& layout, CDlgBase* parent, Handler* handler) {
  return RunModalHandler(layout, parent, handler, [](Handler&) {});
}
