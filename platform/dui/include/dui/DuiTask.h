// Tasks run one at a time on the toolkit's task thread, highest priority
// first, in the order queued among equal priorities.
#pragma once

#include <string>

#include "dui/DuiDefs.h"

class CDuiObject;

namespace DuiVision {

class IBaseTask {
 public:
  IBaseTask(UINT uType, int nPriority) : m_uType(uType), m_nPriority(nPriority) {}
  virtual ~IBaseTask() = default;
  virtual int TaskProcess() = 0;
  UINT GetType() const { return m_uType; }
  int GetPriority() const { return m_nPriority; }

 private:
  UINT m_uType;
  int m_nPriority;
};

constexpr UINT TASK_TYPE_ACTION = 1;

// Delivers one message: to the control with the task's id under its parent,
// or, with no such control, to every attached handler.
class CDuiActionTask : public IBaseTask {
 public:
  CDuiActionTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                 const std::string& strAction, CDuiObject* pParent);
  int TaskProcess() override;

 protected:
  UINT m_uID;
  UINT m_uMsg;
  WPARAM m_wParam;
  LPARAM m_lParam;
  std::string m_strControlName;
  std::string m_strAction;
  CDuiObject* m_pParent;
};

}  // namespace DuiVision

// Separate kinds of action task for quote refreshes, history answers and
// queued message texts.
class CDuiActionTask_Quote : public DuiVision::CDuiActionTask {
 public:
  using CDuiActionTask::CDuiActionTask;
};
class CDuiActionTask_History : public DuiVision::CDuiActionTask {
 public:
  using CDuiActionTask::CDuiActionTask;
};
class CDuiActionTask_MessageBox : public DuiVision::CDuiActionTask {
 public:
  using CDuiActionTask::CDuiActionTask;
};
