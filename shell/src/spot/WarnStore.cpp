#include "shell/spot/WarnStore.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Gbk.h"
#include "base/SharedIniFile.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/WireText.h"

const char* const g_WarnTypeNames[5] = {"行情预警", "风险率预警", "净值预警", "保证金预警", "总浮动盈亏预警"};
const char* const g_WarnModeNames[3] = {"弹窗", "声音", "弹窗/声音"};

namespace {

constexpr const char* kSection = "Warn";
// More alerts than anyone sets by hand; a damaged count reads no further.
constexpr int kMaxWarns = 10000;

std::string Key(const char* name, size_t index) { return name + std::to_string(index); }

// The file is kept in the code page the trading terminal has always used for it.
std::optional<std::string> ReadText(const base::SharedIniFile& ini, const std::string& key) {
  std::optional<std::string> v = ini.GetValue(kSection, key);
  if (v) *v = WireToText(*v);
  return v;
}
int ReadInt(const base::SharedIniFile& ini, const std::string& key, int def) {
  std::optional<std::string> v = ini.GetValue(kSection, key);
  return v && !v->empty() ? std::atoi(v->c_str()) : def;
}

std::string TimeText(const std::tm& now) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y:%m:%d %H:%M:%S", &now);
  return buf;
}

bool Holds(const stuWarnInfo& w, int kind, const std::string& code, const std::string& value,
           const std::string& value2, const std::string** compared) {
  const double x = std::atof(w.WarnConditionValue.c_str());
  const char* c = w.WarnCondition.c_str();
  *compared = &value;
  if (kind == 0) {
    if (strcasecmp(w.WarnItem.c_str(), code.c_str()) != 0) return false;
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

}  // namespace

CWarnStore::CWarnStore(std::string path) : m_path(std::move(path)), m_file(base::SharedIniFile::Open(m_path)) {}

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

void CWarnStore::SetWarnRow(int row, const stuWarnInfo& w, int number, bool insert) {
  if (m_pGrid == nullptr) return;
  std::lock_guard rows(m_pGrid->RowLock());
  row = std::max(0, std::min(row, m_pGrid->GetRowCount()));
  if (insert) row = m_pGrid->InsertRow(row, std::to_string(number));
  const std::string cells[] = {std::to_string(number),
                               w.WarnType >= 0 && w.WarnType <= 4 ? g_WarnTypeNames[w.WarnType] : "",
                               m_strAccount,
                               w.WarnItem,
                               w.WarnCondition + w.WarnConditionValue,
                               w.WarnMode >= 0 && w.WarnMode <= 2 ? g_WarnModeNames[w.WarnMode] : "",
                               w.strLastTime,
                               std::to_string(w.iCount),
                               FormatWarnTime(w.ValidBeginTm) + "-" + FormatWarnTime(w.ValidEndTm),
                               w.WarnOpen != 0 ? "开启" : "关闭"};
  for (int c = 0; c < int(std::size(cells)); ++c) m_pGrid->SetSubItem(row, c, cells[c]);
  m_pGrid->UpdateControl();
}

void CWarnStore::RefreshWarnRow(int number, const stuWarnInfo& warn) {
  if (m_pGrid == nullptr) return;
  std::lock_guard rows(m_pGrid->RowLock());
  for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
    if (std::atoi(m_pGrid->GetSubItemText(r, 0).c_str()) == number) return SetWarnRow(r, warn, number, false);
}

void CWarnStore::LoadWarns() {
  const base::SharedIniFile& ini = *m_file;
  std::lock_guard lock(m_lock);
  m_warns.clear();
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
    w.ValidEndTm = ReadInt(ini, Key("ValidEndTm", size_t(i)), 2400);
    m_warns[i - 1] = w;
  }
  m_iNextNumber = 0;
  if (m_pGrid != nullptr && !m_warns.empty()) {
    std::lock_guard rows(m_pGrid->RowLock());
    m_pGrid->ClearItems();
    for (const auto& [number, w] : m_warns) {
      SetWarnRow(m_iNextNumber, w, number, true);
      ++m_iNextNumber;
    }
  }
  m_iNextNumber = m_warns.empty() ? 0 : m_warns.rbegin()->first + 1;
}

bool CWarnStore::AddWarn(const stuWarnInfo& warn) {
  if (warn.WarnType > 4 || warn.WarnType < 0 || warn.WarnMode > 2 || warn.WarnMode < 0) return false;
  {
    std::lock_guard lock(m_lock);
    const int number = m_iNextNumber++;
    m_warns[number] = warn;
    SetWarnRow(m_pGrid ? m_pGrid->GetRowCount() : 0, warn, number, true);
  }
  return SaveWarns();
}

void CWarnStore::ModifyWarn(const stuWarnInfo& warn, int number, int row) {
  {
    std::lock_guard lock(m_lock);
    auto it = m_warns.find(number);
    if (it != m_warns.end()) {
      it->second = warn;
      SetWarnRow(row, warn, number, false);
    }
  }
  SaveWarns();
}

void CWarnStore::DeleteWarn(int number, int row) {
  {
    std::lock_guard lock(m_lock);
    if (m_warns.erase(number) != 0 && m_pGrid != nullptr) {
      std::lock_guard rows(m_pGrid->RowLock());
      // The row the menu named, when it still shows this alert; else the alert's own row.
      int at = -1;
      for (int r = 0; r < m_pGrid->GetRowCount() && at < 0; ++r)
        if (std::atoi(m_pGrid->GetSubItemText(r, 0).c_str()) == number) at = r;
      if (row >= 0 && row < m_pGrid->GetRowCount() && std::atoi(m_pGrid->GetSubItemText(row, 0).c_str()) == number)
        at = row;
      if (at >= 0) m_pGrid->DeleteRow(at);
      m_pGrid->UpdateControl();
    }
  }
  SaveWarns();
}

void CWarnStore::ToggleWarnOpen(int number, int row) {
  {
    std::lock_guard lock(m_lock);
    auto it = m_warns.find(number);
    if (it != m_warns.end()) {
      it->second.WarnOpen = it->second.WarnOpen != 0 ? 0 : 1;
      it->second.bHolding = false;
      SetWarnRow(row, it->second, number, false);
    }
  }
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
    entries.emplace_back("WarnNum", std::to_string(m_warns.size()));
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

int CWarnStore::CheckWarn(int kind, const std::string& code, const std::string& value, const std::string& value2,
                          std::string& text, const std::tm& now) {
  std::lock_guard lock(m_lock);
  const unsigned t = unsigned(now.tm_hour * 100 + now.tm_min);
  for (auto& [number, w] : m_warns) {
    if (w.WarnOpen == 0 || w.WarnType != kind || unsigned(w.ValidBeginTm) > t || t > unsigned(w.ValidEndTm))
      continue;
    const std::string* compared = nullptr;
    const bool holds = Holds(w, kind, code, value, value2, &compared);
    const bool fires = holds && !w.bHolding;
    w.bHolding = holds;
    if (!fires) continue;
    w.strLastTime = TimeText(now);
    ++w.iCount;
    RefreshWarnRow(number, w);
    text = "预警编号:" + std::to_string(number) + " \n 预警类型:" + g_WarnTypeNames[w.WarnType] + " \n 预警条件:" +
           w.WarnCondition + w.WarnConditionValue + " 当前值:" + *compared + " \n 预警时间:" + w.strLastTime;
    return w.WarnMode;
  }
  return -1;
}

void RaiseWarn(int mode, const std::string& text) {
  if (mode == 0 || mode == 2) DuiSystem::AddNotifyMsgTask(text, 0x42, "预警提示", 5000, 400, 250);
  if (mode == 1 || mode == 2) DuiSystem::PlaySoundFile("Warn.wav");
}

int CheckPriceWarn(CWarnStore& store, bool client, int kind, const std::string& code, const std::string& value,
                   const std::string& value2) {
  if (!client) return -1;
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  std::string text;
  const int mode = store.CheckWarn(kind, code, value, value2, text, now);
  if (mode >= 0) RaiseWarn(mode, text);
  return mode;
}
