/*
 * Holds the ground the graphs share: their rectangles, font and goods, and the text and colour
 * rules for prices, times and changes. The formatting functions keep no state and answer unusable
 * input with a placeholder or an empty string instead of failing. Value and the graphs' labels
 * build on Price, so rounding is decided in one place.
 */
#include "charts/GraphBase.h"

#include <charconv>
#include <cmath>

ChartRect CBaseGTT::SetRect(int left, int top, int right, int bottom) {
  m_graphRect = {left, top, right, bottom};
  return m_graphRect;
}

void CBaseGTT::SetScreenRect(int left, int top, int right, int bottom) { m_screenRect = {left, top, right, bottom}; }

int CBaseGTT::CanDraw(gfx::Canvas* g) const { return g && !m_graphRect.Empty(); }

// The static empty goods gives the returned reference something to refer to when no data is set.
const stuChartGoods& CBaseDTT::GetGoods() const {
  static const stuChartGoods empty;
  return m_pData ? m_pData->goods : empty;
}

void CBaseDTT::SetFont(const std::string& name, float size, int style) {
  m_fontName = name;
  m_fontSize = size;
  m_fontStyle = style;
}

gfx::Font CBaseDTT::MakeFont(float pixelSize) const {
  gfx::Font f;
  if (!m_fontName.empty()) f.face = m_fontName;
  f.pixelSize = pixelSize;
  f.bold = (m_fontStyle & 1) != 0;
  return f;
}

namespace ChartFormat {

std::string Price(double value, int decimals) {
  if (!std::isfinite(value)) return "---";
  if (decimals < 0 || decimals > 6) decimals = 0;
  char buf[64];
  // The nudge lifts halves that binary stores slightly low: 1.005 with 2 decimals gives 1.01
  // instead of 1.00.
  auto r = std::to_chars(buf, buf + sizeof buf, value + 1e-8, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "---";
  std::string s(buf, r.ptr);
  // Rounding a tiny negative value may leave "-0.00".
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string Value(double value, int decimals, const std::string& placeholder) {
  if (!std::isfinite(value) || std::fabs(value) < 0.0001) return placeholder;
  return Price(value, decimals);
}

namespace {
const char* const kWeekdays[7] = {"(七)", "(一)", "(二)", "(三)", "(四)", "(五)", "(六)"};
void Two(std::string& s, int v) {
  s += char('0' + v / 10 % 10);
  s += char('0' + v % 10);
}
}  // namespace

std::string Time(uint64_t datetime, int type) {
  if (datetime < 10000000000ULL) return {};
  ChartDateParts p = SplitChartDateTime(datetime);
  // A zero month or day is read as 1, so a value without them still yields a date.
  if (p.month == 0) p.month = 1;
  if (p.day == 0) p.day = 1;
  if (p.year < 1900 || p.year > 9999 || p.month > 12 || p.day > 31 || p.hour > 23 || p.minute > 59 || p.second > 59)
    return {};
  struct tm tm {};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  // Noon is as good as any hour here, since timegm works in UTC and just the weekday is used.
  tm.tm_hour = 12;
  timegm(&tm);  // fills tm_wday
  std::string date = std::to_string(p.year) + "/";
  Two(date, p.month);
  date += "/";
  Two(date, p.day);
  std::string hm;
  Two(hm, p.hour);
  hm += ":";
  Two(hm, p.minute);
  std::string hms = hm + ":";
  Two(hms, p.second);
  switch (type) {
    case 0: return hm;
    case 1: return date;
    case 2: return date + " " + hm;
    case 3: return date + kWeekdays[tm.tm_wday];
    case 4: return hms;
    case 5: return date + " " + hms;
    case 6: {
      std::string md;
      Two(md, p.month);
      md += "/";
      Two(md, p.day);
      return md + "/" + kWeekdays[tm.tm_wday];
    }
    default: return {};
  }
}

// Changes within 0.0001 either way count as level, so float noise does not colour a price.
gfx::Color RiseFall(float change) {
  if (change < -0.0001f) return ChartColors::kFall;
  if (change > 0.0001f) return ChartColors::kRise;
  return ChartColors::kLevel;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

std::string GoodsTitle(const stuChartGoods& goods) {
  return goods.code.empty() ? std::string() : goods.name + "[" + goods.code + "]";
}

// Returns 1 when a is greater, 2 when b is greater and 0 when equal; a NaN on either side also
// gives 0.
int CompareFloat(float a, float b) {
  if (b < a) return 1;
  if (b > a) return 2;
  return 0;
}

}  // namespace ChartFormat
