// Price and risk alerts: the alerts a trader set on a goods price or on four
// figures of the account, kept in memory, shown in "gridctrl_Warn" and saved
// in "Warn.ini" (section "Warn"). An alert fires once when its condition
// comes true and again only after the condition has gone false in between,
// so a price that stays past the threshold does not raise a notice on every
// quote, and an alert that keeps holding never hides the later ones.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CDuiGridCtrl;
namespace base {
class SharedIniFile;
}

struct stuWarnInfo {
  int WarnType = 0;  // 0 goods price, 1 risk ratio, 2 net worth, 3 margin, 4 floating profit
  std::string WarnItem;
  std::string WarnCondition;
  std::string WarnConditionValue;
  std::string strLastTime;  // "%Y:%m:%d %H:%M:%S" of the last firing
  int iCount = 0;
  int ValidBeginTm = 0;  // HHMM
  int ValidEndTm = 2400;
  int WarnOpen = 1;
  int WarnMode = 0;  // 0 notice, 1 sound, 2 both
  bool bHolding = false;  // the condition held at the last check
};

extern const char* const g_WarnTypeNames[5];
extern const char* const g_WarnModeNames[3];

class CWarnStore {
 public:
  explicit CWarnStore(std::string path);

  // The grid the alerts are shown in (may be null) and the account its rows name.
  void SetGrid(CDuiGridCtrl* grid, std::string account);

  void LoadWarns();
  // False for a kind above 4 or a mode above 2.
  bool AddWarn(const stuWarnInfo& warn);
  void ModifyWarn(const stuWarnInfo& warn, int number, int row);
  void DeleteWarn(int number, int row);
  void ToggleWarnOpen(int number, int row);
  std::optional<stuWarnInfo> FindWarn(int number);
  bool SaveWarns();

  // The mode of the alert that fired, or -1; text receives the notice.
  int CheckWarn(int kind, const std::string& code, const std::string& value, const std::string& value2,
                std::string& text, const std::tm& now);

  static std::string FormatWarnTime(int hhmm);

 private:
  // Shows the alert as the store now holds it: its row rewritten (the given
  // row when that still names it, else the row that does), added at the end
  // when it has none, removed once the alert is gone. The grid is written
  // with the alert lock released; m_rowsLock keeps the writes in step with
  // the changes, so the last write always shows the newest state.
  void RefreshWarnRow(int number, int row);

  std::string m_path;
  std::mutex m_rowsLock;  // taken before m_lock, never under it
  std::shared_ptr<base::SharedIniFile> m_file;  // shared with the parked orders
  std::mutex m_lock;
  std::map<int, stuWarnInfo> m_warns;  // under m_lock
  int m_iNextNumber = 0;               // under m_lock
  CDuiGridCtrl* m_pGrid = nullptr;  // under m_lock
  std::string m_strAccount;         // under m_lock
};

// Raises a fired alert: the notice "预警提示" for modes 0 and 2, the sound
// "Warn.wav" for modes 1 and 2.
void RaiseWarn(int mode, const std::string& text);

// The main window's alert hook: for a client log-in, checks the alerts of the
// kind against the values now and raises the one that fires on the toolkit's
// task thread, so a caller never waits for the notice or the sound; its mode
// or -1.
int CheckPriceWarn(CWarnStore& store, bool client, int kind, const std::string& code, const std::string& value,
                   const std::string& value2);
