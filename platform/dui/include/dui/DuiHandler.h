// A window handler: the program's code behind a dialog. The toolkit calls
// OnInit when the dialog's modal run starts, OnDuiMessage with control events
// and queued messages, OnTimer from the timer thread.
#pragma once

#include <string>

#include "dui/DuiDefs.h"

class CDuiObject;
class CControlBase;

class CDuiHandler {
 public:
  CDuiHandler();
  virtual ~CDuiHandler();
  virtual void OnInit();
  // Non-zero = handled.
  virtual LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                               LPARAM lParam);
  virtual void OnTimer(UINT uTimerID, const std::string& strTimerName);

  // The control of that name within the object the handler is attached to.
  CControlBase* GetControl(const std::string& strName) const;
  void SetDuiObject(CDuiObject* pObject) { m_pDuiObject = pObject; }
  CDuiObject* GetDuiObject() const { return m_pDuiObject; }

 protected:
  CDuiObject* m_pDuiObject = nullptr;
};
