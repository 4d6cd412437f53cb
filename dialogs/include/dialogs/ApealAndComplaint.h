// The complaint and appeal form ("dlg_ComplaintAppeal"): the user's identity
// and the form. The exchange takes no complaint from the client, so the form
// says so when confirmed instead of seeming to send it.
#pragma once

#include "dialogs/LtDialogHandler.h"

class CDuiApealAndComplaint : public CLtDialogHandler {
 public:
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
};

// What "确认" shows.
extern const char* const kComplaintNotSentText;
