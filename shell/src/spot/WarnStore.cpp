/*
 * Keeps the user's price and funds alerts, shows them in a grid, saves them to a shared ini file
 * and raises them when their condition starts to hold. Changes are made to m_warns under m_lock,
 * then RefreshWarnRow redraws the row and SaveWarns writes the section. CheckPriceWarn runs each
 * new value through CheckWarn and queues a task for an alert that fires. Where locks nest, the
 * order is m_rowsLock first, then m_lock for a short copy, then the grid's row lock.
 */
#include "shell/spot/WarnStore.h"

#include <strings.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/Gbk.h"
#include "base/SharedIniFile.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "dui/DuiTask.h"
#include "session/WireText.h"

// Indexed by WarnType, which is also the kind passed to CheckWarn; the order must match the kinds
// that callers use.
const char* const g_WarnTypeNames[5] = {"行情预警", "风险率预警", "净值预警", "保证金预警", "总浮动盈亏预警"};
const char* const g_WarnModeNames[3] = {"弹窗", "声音", "弹窗/声音"};

namespace {

constexpr const char* kSection = "Warn";
// More alerts than anyone sets by hand; a damaged count reads no further.
constexpr int kMaxWarns = 10000;

// Entries are numbered in the key itself: "WarnType" with index 3 gives "WarnType3".
std::string Key(const char* name, size_t index) { return name + std::to_string(index); }

// The file is kept in the code page the trading terminal has always used for it.
std::optional<std::string> ReadText(const base::SharedIniFile& ini, const std::string& key) {
  std::optional<std::string> v = ini.GetValue(kSection, key);
  if (v) *v = WireToText(*v);
  return v;
}
int ReadInt(const base::SharedIniFile& ini, const std::string& key, int def) {
  std::optional<std::string> v = ini.GetValue(kSection, key);
  // A missing or empty entry gives the default, but text that is not a number gives 0.
  return v && !v->empty() ? std::atoi(v->c_str()) : def;
}

std::string TimeText(const std::tm& now) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y:%m:%d %H:%M:%S", &now);
  return buf;
}

// Tests one alert against the current value and points compared at the figure that was tested, for
// use in the message. For kind 0 value is the buy price and value2 the sell price; other kinds use
// value alone. An unknown condition never holds.
bool Holds(const stuWarnInfo& w, int kind, const std::string& value, const std::string& value2,
           const std::string** compared) {
  const double x = std::atof(w.WarnConditionValue.c_str());
  const char* c = w.WarnCondition.c_str();
  *compared = &value;
  if (kind == 0) {
    const double b = std::atof(value.c_str()), s = std::atof(value2.c_str());
    if (strcasecmp(c, "买价>=") == 0) return b >= x;
    if (strcasecmp(c, "买价<=") == 0) return b <= x;
    *compared = &value2;
    if (strcasecmp(c, "卖价>=") == 0) return s >= x;
    if (strcasecmp(c, "卖价<=") == 0) return s <= x;
    return false;
  }
  const double v = std::atof(value.c_str());
  if (w.WarnCondition == ">") return v > x;
  if (w.WarnCondition == "=") return v == x;
  if (w.WarnCondition == "<") return v < x;
  return false;
}

// Writes the ten cells of an alert's row; with insert, into a new row at that index.
void WriteWarnRow(CDuiGridCtrl* grid, int row, const stuWarnInfo& w, int number, const std::string& account,
                  bool insert) {
  // The row is clamped to between 0 and the row count, so the count itself means the end of the
  // list when inserting.
  row = std::max(0, std::min(row, grid->GetRowCount()));
  if (insert) row = grid->InsertRow(row, std::to_string(number));
  // The order of these cells is the column order; cell 0 must stay the number, since WarnRowOf
  // finds rows by it. A type or mode out of range shows as blank.
  const std::string cells[] = {std::to_string(number),
                               w.WarnType >= 0 && w.WarnType <= 4 ? g_WarnTypeNames[w.WarnType] : "",
                               account,
                               w.WarnItem,
                               w.WarnCondition + w.WarnConditionValue,
                               w.WarnMode >= 0 && w.WarnMode <= 2 ? g_WarnModeNames[w.WarnMode] : "",
                               w.strLastTime,
                               std::to_string(w.iCount),
                               CWarnStore::FormatWarnTime(w.ValidBeginTm) + "-" +
                                   CWarnStore::FormatWarnTime(w.ValidEndTm),
                               w.WarnOpen != 0 ? "开启" : "关闭"};
  for (int c = 0; c < int(std::size(cells)); ++c) grid->SetSubItem(row, c, cells[c]);
}

// The row that shows the alert: the one the user acted on when it still
// does, else the first whose number cell names it; -1 for none.
int WarnRowOf(CDuiGridCtrl* grid, int number, int row) {
  const auto names = [&](int r) { return std::atoi(grid->GetSubItemText(r, 0).c_str()) == number; };
  if (row >= 0 && row < grid->GetRowCount() && names(row)) return row;
  for (int r = 0; r < grid->GetRowCount(); ++r)
    if (names(r)) return r;
  return -1;
}

}  // namespace

CWarnStore::CWarnStore(std::string path) : m_path(std::move(path)), m_file(base::SharedIniFile::Open(m_path)) {}

// The time is a decimal hhmm number: 930 gives "09:30" and 2400 gives "24:00".
std::string CWarnStore::FormatWarnTime(int hhmm) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hhmm / 100, hhmm % 100);
  return buf;
}

void CWarnStore::SetGrid(CDuiGridCtrl* grid, std::string account) {
  std::lock_guard lock(m_lock);
  m_pGrid = grid;
  m_strAccount = std::move(account);
}

void CWarnStore::RefreshWarnRow(int number, int row) {
  // Held from the copy to the redraw, so two refreshes of the same alert cannot finish in the
  // wrong order and leave older data on screen.
  std::lock_guard order(m_rowsLock);
  CDuiGridCtrl* grid = nullptr;
  std::string account;
  std::optional<stuWarnInfo> warn;
  {
    std::lock_guard lock(m_lock);
    grid = m_pGrid;
    account = m_strAccount;
    auto it = m_warns.find(number);
    // The alert is copied out so that m_lock is free again before the grid's row lock is taken.
    if (it != m_warns.end()) warn = it->second;
  }
  if (grid == nullptr) return;
  std::lock_guard rows(grid->RowLock());
  const int at = WarnRowOf(grid, number, row);
  // An alert that no longer exists loses its row; one without a row yet gets a new one at the end.
  if (!warn) {
    if (at >= 0) grid->DeleteRow(at);
  } else {
    WriteWarnRow(grid, at >= 0 ? at : grid->GetRowCount(), *warn, number, account, at < 0);
  }
  grid->UpdateControl();
}

void CWarnStore::LoadWarns() {
  const base::SharedIniFile& ini = *m_file;
  std::lock_guard order(m_rowsLock);
  std::map<int, stuWarnInfo> shown;
  CDuiGridCtrl* grid = nullptr;
  std::string account;
  {
    std::lock_guard lock(m_lock);
    m_warns.clear();
    // A negative count reads no alerts, as the loop below then does not run.
    const int n = std::min(ReadInt(ini, "WarnNum", 0), kMaxWarns);
    for (int i = 1; i <= n; ++i) {
      stuWarnInfo w;
      w.WarnType = ReadInt(ini, Key("WarnType", size_t(i)), 0);
      w.WarnItem = ReadText(ini, Key("WarnItem", size_t(i))).value_or("");
      w.WarnCondition = ReadText(ini, Key("WarnCondition", size_t(i))).value_or("");
      w.WarnConditionValue = ReadText(ini, Key("WarnConditionValue", size_t(i))).value_or("");
      w.WarnOpen = ReadInt(ini, Key("WarnOpen", size_t(i)), 0);
      w.WarnMode = ReadInt(ini, Key("WarnMode", size_t(i)), 0);
      w.ValidBeginTm = ReadInt(ini, Key("ValidBeginTm", size_t(i)), 0);
      // Without saved times the alert is valid from 0 to 2400, which is the whole day.
      w.ValidEndTm = ReadInt(ini, Key("ValidEndTm", size_t(i)), 2400);
      // Entries in the file count from 1 and numbers in memory from 0. Alerts 0 and 2 are saved as
      // entries 1 and 2, and come back after loading as 0 and 1.
      m_warns[i - 1] = w;
    }
    m_iNextNumber = m_warns.empty() ? 0 : m_warns.rbegin()->first + 1;
    shown = m_warns;
    grid = m_pGrid;
    account = m_strAccount;
  }
  if (grid == nullptr || shown.empty()) return;
  std::lock_guard rows(grid->RowLock());
  grid->ClearItems();
  for (const auto& [number, w] : shown) WriteWarnRow(grid, grid->GetRowCount(), w, number, account, true);
  grid->UpdateControl();
}

bool CWarnStore::AddWarn(const stuWarnInfo& warn) {
  // Type and mode index the name tables, so values outside them are refused before a number is
  // used up.
  if (warn.WarnType > 4 || warn.WarnType < 0 || warn.WarnMode > 2 || warn.WarnMode < 0) return false;
  int number;
  {
    std::lock_guard lock(m_lock);
    // The number is taken and the alert stored under one lock, so two additions cannot share a
    // number. Numbers of deleted alerts are not reused until the next load.
    number = m_iNextNumber++;
    m_warns[number] = warn;
  }
  // Called after m_lock is released, because RefreshWarnRow takes m_rowsLock before m_lock and
  // calling it inside would reverse that order.
  RefreshWarnRow(number, -1);
  return SaveWarns();
}

void CWarnStore::ModifyWarn(const stuWarnInfo& warn, int number, int row) {
  {
    std::lock_guard lock(m_lock);
    auto it = m_warns.find(number);
    // The whole record is replaced, including the count, last time and holding state; a number
    // that is gone is not added again.
    if (it != m_warns.end()) it->second = warn;
  }
  RefreshWarnRow(number, row);
  SaveWarns();
}

void CWarnStore::DeleteWarn(int number, int row) {
  {
    std::lock_guard lock(m_lock);
    m_warns.erase(number);
  }
  // The alert is already out of the map, so this refresh removes its row.
  RefreshWarnRow(number, row);
  SaveWarns();
}

void CWarnStore::ToggleWarnOpen(int number, int row) {
  {
    std::lock_guard lock(m_lock);
    auto it = m_warns.find(number);
    if (it != m_warns.end()) {
      it->second.WarnOpen = it->second.WarnOpen != 0 ? 0 : 1;
      // Clearing the state lets an alert whose condition already holds fire at the next check
      // after it is switched on.
      it->second.bHolding = false;
    }
  }
  RefreshWarnRow(number, row);
  SaveWarns();
}

std::optional<stuWarnInfo> CWarnStore::FindWarn(int number) {
  std::lock_guard lock(m_lock);
  auto it = m_warns.find(number);
  return it == m_warns.end() ? std::nullopt : std::optional<stuWarnInfo>(it->second);
}

bool CWarnStore::SaveWarns() {
  // The whole section in one write; other sections (parked orders) stay as they are.
  base::SharedIniFile::Entries entries;
  {
    std::lock_guard lock(m_lock);
    // The count and the entries are gathered under one lock, so the file cannot state a number
    // that differs from what follows it.
    entries.emplace_back("WarnNum", std::to_string(m_warns.size()));
    // Entries are numbered without gaps, whatever numbers the alerts have in memory. The last time
    // and the fired count are not saved.
    size_t i = 1;
    for (const auto& [number, w] : m_warns) {
      entries.emplace_back(Key("WarnType", i), std::to_string(w.WarnType));
      entries.emplace_back(Key("WarnItem", i), base::Utf8ToGbk(w.WarnItem));
      entries.emplace_back(Key("WarnCondition", i), base::Utf8ToGbk(w.WarnCondition));
      entries.emplace_back(Key("WarnConditionValue", i), base::Utf8ToGbk(w.WarnConditionValue));
      entries.emplace_back(Key("WarnOpen", i), std::to_string(w.WarnOpen));
      entries.emplace_back(Key("WarnMode", i), std::to_string(w.WarnMode));
      entries.emplace_back(Key("ValidBeginTm", i), std::to_string(w.ValidBeginTm));
      entries.emplace_back(Key("ValidEndTm", i), std::to_string(w.ValidEndTm));
      ++i;
    }
  }
  return m_file->ReplaceSection(kSection, entries);
}

// Fires on the change from not holding to holding. With buy price >= 100 and quotes of 99, 101,
// 102, 99, 100, the alert fires at 101 and again at 100. Returns the mode of the alert that fired,
// with its message in text, or -1 when none did.
int CWarnStore::CheckWarn(int kind, const std::string& code, const std::string& value, const std::string& value2,
                          std::string& text, const std::tm& now) {
  int fired = -1, mode = -1;
  {
    std::lock_guard lock(m_lock);
    // The time as hhmm, with both ends included: an alert valid from 930 to 1130 is still checked
    // at 11:30.
    const unsigned t = unsigned(now.tm_hour * 100 + now.tm_min);
    for (auto& [number, w] : m_warns) {
      if (w.WarnOpen == 0 || w.WarnType != kind || unsigned(w.ValidBeginTm) > t || t > unsigned(w.ValidEndTm))
        continue;
      // Another goods' quote says nothing about whether this one still holds.
      if (kind == 0 && strcasecmp(w.WarnItem.c_str(), code.c_str()) != 0) continue;
      const std::string* compared = nullptr;
      const bool holds = Holds(w, kind, value, value2, &compared);
      const bool fires = holds && !w.bHolding;
      // Stored even when nothing fires, since a check that fails is what arms the alert again.
      w.bHolding = holds;
      if (!fires) continue;
      w.strLastTime = TimeText(now);
      ++w.iCount;
      text = "预警编号:" + std::to_string(number) + " \n 预警类型:" + g_WarnTypeNames[w.WarnType] + " \n 预警条件:" +
             w.WarnCondition + w.WarnConditionValue + " 当前值:" + *compared + " \n 预警时间:" + w.strLastTime;
      fired = number;
      mode = w.WarnMode;
      // One alert fires per call. Those after it are not evaluated and keep their state, so they
      // can still fire at the next check.
      break;
    }
  }
  // The row index is not known here, so -1 makes the refresh look the alert up by its number.
  if (fired >= 0) RefreshWarnRow(fired, -1);
  return mode;
}

void RaiseWarn(int mode, const std::string& text) {
  // Mode 0 shows the popup, 1 plays the sound and 2 does both; other values do nothing.
  if (mode == 0 || mode == 2) DuiSystem::AddNotifyMsgTask(text, 0x42, "预警提示", 5000, 400, 250);
  if (mode == 1 || mode == 2) DuiSystem::PlaySoundFile("Warn.wav");
}

namespace {

// Carries an alert to the task queue. It owns its copy of the text, because the caller's string is
// gone by the time the task runs.
class CRaiseWarnTask : public DuiVision::IBaseTask {
 public:
  CRaiseWarnTask(int mode, std::string text) : IBaseTask(2, 0), m_mode(mode), m_text(std::move(text)) {}
  int TaskProcess() override {
    RaiseWarn(m_mode, m_text);
    return 1;
  }

 private:
  int m_mode;
  std::string m_text;
};

}  // namespace

int CheckPriceWarn(CWarnStore& store, bool client, int kind, const std::string& code, const std::string& value,
                   const std::string& value2) {
  // Alerts belong to the client window; elsewhere the store is not even checked, so no holding
  // state changes.
  if (!client) return -1;
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  std::string text;
  const int mode = store.CheckWarn(kind, code, value, value2, text, now);
  // Queued rather than raised here, so the quote or funds refresh that led to it does not wait for
  // the popup or the sound.
  if (mode >= 0) DuiSystem::AddTask(new CRaiseWarnTask(mode, std::move(text)));
  return mode;
}
