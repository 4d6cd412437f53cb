#include "dui/DuiEnterKey.h"

#include "dui/DlgBase.h"
#include "dui/DuiButton.h"

namespace {

std::shared_ptr<CControlBase> FindIn(const CControlBase* block) {
  for (const auto& child : block->GetChildren()) {
    auto* button = dynamic_cast<CDuiButton*>(child.get());
    if (button != nullptr && button->IsEnterShortcut() && child->IsShownOnScreen() && child->IsEnabledForInput())
      return child;
    if (auto found = FindIn(child.get())) return found;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<CControlBase> FindEnterButton(CDlgBase* dlg) {
  if (dlg == nullptr) return nullptr;
  const auto focus = dlg->GetFocusControl();
  // Nothing has the focus in a window that shows only buttons (a message
  // box): the window's own button answers.
  if (!focus) return dlg->GetRoot() != nullptr ? FindIn(dlg->GetRoot()) : nullptr;
  // Walk out from the focus: the innermost block with such a button wins, so
  // two forms side by side each answer Enter with their own button.
  for (CControlBase* block = focus->GetParentControl(); block != nullptr; block = block->GetParentControl())
    if (auto found = FindIn(block)) return found;
  return nullptr;
}
