// The program's services to the session: the toolkit's tasks, boxes,
// notices and the small viewer dialogs it opens.
#pragma once

#include "toolkit/DuiSessionShell.h"

class CKorvaneShell : public CDuiSessionShell {
 public:
  // A box "提示"-style over the main window when one is open.
  int MessageBox(const std::string& text, const std::string& caption, unsigned int type, int width,
                 int height) override;
  void AddNotifyMsgTask(const std::string& text, unsigned int type, const std::string& caption, int delay, int width,
                        int height) override;
  void ShowWebDialog(const std::string& address, const std::string& title) override;
  std::string ShowQualityDetail(const std::string& code, const std::string& values, bool readOnly) override;
};
