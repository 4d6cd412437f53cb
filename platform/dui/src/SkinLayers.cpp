// Skins that libraries bring along, and the program's main dialog that their
// windows take as parent.
#include <mutex>

#include "DuiSystemImpl.h"

namespace {
std::mutex g_mainMutex;
std::weak_ptr<CDlgBase> g_mainDialog;
}  // namespace

bool DuiSystem::AddSkinLayer(const std::string& layerName, const void* pData, size_t nSize) {
  auto* s = DuiInternal::Sys();
  if (!s || !pData) return false;
  return s->skin.MergeLayer(layerName, CSkinArchive::OpenZip(std::string(static_cast<const char*>(pData), nSize)));
}

void DuiSystem::SetMainDialog(CDlgBase* pDlg) {
  std::shared_ptr<CDlgBase> dlg = pDlg ? LockDialog(pDlg) : nullptr;
  std::lock_guard lk(g_mainMutex);
  g_mainDialog = dlg;
}

std::shared_ptr<CDlgBase> DuiSystem::GetMainDialog() {
  std::lock_guard lk(g_mainMutex);
  return g_mainDialog.lock();
}
