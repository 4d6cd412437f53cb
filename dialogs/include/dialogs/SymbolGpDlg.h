// The new goods application ("dlg_SymbolGpReq", 新商品申请): contact, goods
// group, goods name and description; sends one 100041. After the exchange's
// answer the button closes the dialog.
#pragma once

#include "dialogs/LtDialogHandler.h"

class CDuiSymbolGpDlg : public CLtDialogHandler {
 public:
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int SubmitApplication();
};
