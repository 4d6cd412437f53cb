// The K-line's indicators through the formula library: the bars go in as
// units, the output lines come back into the bars' value groups with the
// lines' names, styles and the indicator's title.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>

#include "base/Gbk.h"
#include "charts/KLineGraph.h"
#include "zelkova/FormulaFace.h"

namespace {

// The library works on one calculator for the whole process and holds no
// lock; every calculation and the reads of its results go under this one.
std::mutex& FormulaLock() {
  static std::mutex m;
  return m;
}

// Supplies no records: the bars reach the library through the units passed to Calc.
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

constexpr int kMaxUnits = 32767;
constexpr uint32_t kEmptyBits = 0xFFFFFF7Fu;

// The negated test also catches NaN. Both limits are needed because converting a double outside
// the target's range is undefined.
uint32_t SaturateU32(double v) {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(v);
}

// The marker is compared as bits because, read as a float, it is a NaN and equals nothing, itself
// included.
bool IsEmpty(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits == kEmptyBits || !std::isfinite(v);
}

}  // namespace

CKLineGraph::CKLineGraph() : m_formula(std::make_unique<CFormulaFace>()) {}
CKLineGraph::~CKLineGraph() = default;

// Skips the work while the revision is unchanged, so whatever alters the bars or calcNames has to
// raise revision, as Reset and InstallDefaultIndicators do.
void CKLineGraph::CalcIndexes() {
  CKLineData* d = Data();
  if (!d || d->revision == m_calcRevision) return;
  CalcIndexesByFormula();
  m_calcRevision = d->revision;
}

void CKLineGraph::CalcIndexesByFormula() {
  CKLineData* d = Data();
  // The library counts bars in 16 bits: the newest 32,767 go in.
  size_t n = std::min<size_t>(d->bars.size(), kMaxUnits);
  auto first = std::prev(d->bars.end(), ptrdiff_t(n));
  std::vector<SHistoryUnit> units;
  units.reserve(n);
  // Runs parallel to units: targets[i] is the bar that output value i is written back to.
  std::vector<stuKLineBar*> targets;
  targets.reserve(n);
  for (auto it = first; it != d->bars.end(); ++it) {
    const stuKLineBar& b = it->second;
    SHistoryUnit u{};
    // Drops the year and the seconds so that the rest fits 32 bits: 20240305093000 becomes
    // 3050930, which is 03-05 09:30.
    u.time = int32_t((b.time % 10000000000ULL) / 100);
    u.open = b.open;
    u.high = b.high;
    u.low = b.low;
    u.close = b.close;
    u.volume = SaturateU32(b.volume);
    u.amount = SaturateU32(b.amount);
    units.push_back(u);
    targets.push_back(&it->second);
  }
  if (d->calcNames.size() > 3) return;
  std::lock_guard lk(FormulaLock());
  m_formula->RegisterDataIO(NoData);
  std::list<stuIndexDesc> added;  // stable while later names are added
  for (const std::string& name : d->calcNames) {
    stuIndexDesc* desc = d->FindIndicatorByName(name);
    if (!desc) {
      for (auto& a : added)
        if (SameCode(a.name, name)) desc = &a;
    }
    if (!desc) {
      stuIndexDesc fresh;
      fresh.pane = d->showVolume ? 2 : 1;
      fresh.id = d->TakeNextId();
      fresh.name = name;
      added.push_back(fresh);
      desc = &added.back();
    }
    std::string wireName = base::Utf8ToGbk(name);
    // The cast to short holds because kMaxUnits caps the count. A failed calculation moves on to
    // the next name and leaves the bars' old values in place.
    if (m_formula->Calc(0, wireName.c_str(), units.data(), short(units.size())) != 1) continue;
    int lines = m_formula->GetOutVarSize();
    int params = m_formula->GetRegParSize();
    if (lines > 10) break;
    desc->lineCount = std::min(lines, kIndexValues);
    // VOL counts one parameter more than the formula has, which matches its default entry:
    // VOL(5,10) with a count of 3.
    desc->paramCount = params + (SameCode(name, "VOL") ? 1 : 0);
    float M = 0;
    for (int l = 0; l < lines; ++l) {
      const float* out = (*m_formula)[l];
      if (!out) continue;
      for (size_t i = 0; i < units.size(); ++i)
        if (!IsEmpty(out[i])) M = std::max(M, out[i]);
    }
    // One divisor serves all lines of the indicator, so they stay comparable. A peak of 2,500,000
    // is stored as 250, while a peak of 900,000 stays as it is.
    float divisor = M > 1000000.0f ? 10000.0f : 1.0f;
    int group = std::clamp(desc->pane, 0, kIndexPanes - 1);
    for (int l = 0; l < std::min(lines, kIndexValues); ++l) {
      const float* out = (*m_formula)[l];
      for (size_t i = 0; i < units.size(); ++i)
        targets[i]->index[group][l] = out && !IsEmpty(out[i]) ? out[i] / divisor : kNoValue;
      int prop = m_formula->GetOutVarProperty(l);
      // The styles are those DrawIndicator draws: 3 boxes from zero, 2 sticks, 1 a connected line.
      desc->line[size_t(l)].style = prop == 288 ? 3 : (prop == 289 || prop == 290) ? 2 : 1;
      const char* word = m_formula->GetOutVarWord(l);
      desc->line[size_t(l)].name = ChartFormat::UpperAscii(base::GbkToUtf8(word ? word : ""));
    }
    // Groups that held more lines before keep no stale values.
    for (int l = desc->lineCount; l < kIndexValues; ++l)
      for (stuKLineBar* b : targets) b->index[group][l] = kNoValue;
    std::string title = name + "(";
    stuIndexParam& rec = d->Param(name);
    rec.paramCount = params;
    rec.lineCount = lines;
    for (int j = 0; j < params; ++j) {
      int v = int(m_formula->GetRegParFloat(j));
      if (j) title += ",";
      title += std::to_string(v);
      if (j < 10) rec.param[size_t(j)] = v;
    }
    desc->title = title + ")";
    // Same text with a square opening: for MACD the descriptor gets "MACD(12,26,9)" and the record
    // "MACD[12,26,9]".
    rec.title = name + "[" + title.substr(name.size() + 1) + "]";
    for (int l = 0; l < std::min(lines, 10); ++l) {
      const char* word = m_formula->GetOutVarWord(l);
      rec.lineName[size_t(l)] = ChartFormat::UpperAscii(base::GbkToUtf8(word ? word : ""));
      int prop = m_formula->GetOutVarProperty(l);
      rec.lineStyle[size_t(l)] = prop == 288 ? 3 : (prop == 289 || prop == 290) ? 2 : 1;
    }
  }
  // Descriptors made above join the list even when their calculation failed, so the next run finds
  // them by name and takes no new id.
  for (auto& a : added) d->indicators.push_back(a);
}
