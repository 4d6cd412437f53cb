/*
 * Reduces a send result to a bool, fetching the failure text only for an unsent request.
 */
#include "toolkit/UnsentBox.h"

#include "dui/DuiSystem.h"

bool TellUnsent(E_SendResult result, CDlgBase* parent) {
  if (IsSent(result)) return true;
  DuiSystem::MessageBox(parent, SendFailureText(result), "提示", MB_OK | MB_ICONINFORMATION);
  return false;
}
