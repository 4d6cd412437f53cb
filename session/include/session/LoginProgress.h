// The log-in dialog's view of the log-in: what its poll thread shows and does
// for the session's state at one moment. The dialog applies the result.
#pragma once

#include <cstdint>
#include <string>

class CDataProcess;

enum E_LoginAction {
  LOGIN_ACTION_NONE = 0,
  LOGIN_ACTION_SUCCESS,      // progress 100: the board was applied, the dialog ends
  LOGIN_ACTION_RESET,        // progress 0, the log-in button enabled again
  LOGIN_ACTION_ERROR,        // a refused or failed log-in: clock stopped, button enabled
  LOGIN_ACTION_FORCED_OUT,   // all links dropped, box "[1000]"
  LOGIN_ACTION_MUST_RELOGIN, // all links dropped, box, the poll thread ends
  LOGIN_ACTION_TIMEOUT,      // all links dropped, box "登录超时,请重新登录!"
};

struct stuLoginProgress {
  int iAction = LOGIN_ACTION_NONE;
  int iProgress = -1;  // -1 leaves the bar as it is
  std::string strText;
};

inline constexpr uint32_t kLoginTimeoutMs = 20000;
inline constexpr uint32_t kRequestTickMaxAgeMs = 60000;

// One poll: reads and updates the session's flags under its data lock (and the
// request ticks under the tick lock). shownProgress is the bar's current value;
// startTick the tick of the log-in button, 0 when no log-in is running.
stuLoginProgress PollLoginProgress(CDataProcess& session, int shownProgress, uint32_t startTick, uint32_t nowTick);
