#include "session/PriceFunctions.h"

#include <cmath>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// 10^n for any n, in extended precision; negative n gives the reciprocal.
long double Pow10L(int n) {
  long double p = 1.0L;
  for (int i = 0; i < (n < 0 ? -n : n) && i < 400; ++i) p *= 10.0L;
  return n < 0 ? 1.0L / p : p;
}

// An integer part that fits int64; values beyond it saturate instead of being undefined.
int64_t TruncToInt64(long double v) {
  if (std::isnan(v)) return 0;
  constexpr long double kMax = 9223372036854775807.0L;
  if (v >= kMax) return std::numeric_limits<int64_t>::max();
  if (v <= -kMax) return std::numeric_limits<int64_t>::min() + 1;
  return static_cast<int64_t>(v);
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// The value with a fixed number of decimals, rounded exactly as printf's "%.Nf"
// rounds; a text that starts with a point gets a "0" in front.
std::string Fixed(double value, int decimals) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return std::string();
  std::string text(buf, end);
  if (!text.empty() && text[0] == '.') text.insert(text.begin(), '0');
  return text;
}

// 1 to 6 decimals as asked; any other count formats with none.
int ShownDecimals(int decimals) { return decimals >= 1 && decimals <= 6 ? decimals : 0; }

constexpr double kNoValue = 1e-8;

}  // namespace

int64_t RoundToTicks(int decimals, double value) {
  const int s = value >= 0 ? 1 : -1;
  const long double p = Pow10L(decimals + 1);
  const int64_t t = TruncToInt64(static_cast<long double>(value) * s * p + 5.0L);
  return s * (t / 10);
}

double Round2(double value) {
  const int s = value >= 0 ? 1 : -1;
  const int64_t t = TruncToInt64(1000.0L * s * static_cast<long double>(value) + 5.0L);
  // The hundredths are exact integers, so one double division gives the nearest double.
  return s * (static_cast<double>(t / 10) / 100.0);
}

int64_t ParsePriceTicks(const std::string& text, int decimals) {
  const double value = strtod_l(text.c_str(), nullptr, CLocale());
  return RoundToTicks(decimals, value);
}

double InversePow10(int n) { return 1.0 / std::pow(10.0, n); }

std::string FormatDecimal(bool blankZero, double value, int decimals) {
  if (blankZero && value >= -kNoValue && value <= kNoValue) return std::string();
  return Fixed(value + kNoValue, ShownDecimals(decimals));
}

std::string FormatTicks(const std::string& placeholder, double ticks, int decimals) {
  if (ticks >= -kNoValue && ticks <= kNoValue) return placeholder;
  static const double kScales[] = {0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
  const double c = ticks + kNoValue;
  if (decimals >= 1 && decimals <= 6) return Fixed(c * kScales[decimals - 1], decimals);
  return Fixed(c, 0);
}

std::optional<std::time_t> DateNumberToTime(int64_t n) {
  int64_t year = n / 10000000000LL;
  int64_t month = (n % 10000000000LL) / 100000000LL;
  int64_t day = (n - (n / 100000000LL) * 100000000LL) / 1000000LL;
  if (year <= 0) year = 1;
  if (month <= 0) month = 1;
  if (day <= 0) day = 1;
  if (year < 1900 || month > 12 || day > 31) return std::nullopt;
  std::tm tm{};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = static_cast<int>(month - 1);
  tm.tm_mday = static_cast<int>(day);
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

double TicksToPrice(uint32_t ticks, int decimals) {
  if (decimals == 0) return ticks;
  // 10^1 to 10^22 are exact doubles, the very values std::pow gives for them.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (decimals > 0 && decimals <= 22) return ticks / kPow10[decimals];
  return ticks / std::pow(10.0, decimals);
}

void WritePriceText(std::string& out, uint32_t ticks, int decimals) {
  // With at most 6 decimals, count / 10^d + 1e-8 lies far closer to the count's
  // exact decimal than half its last digit: printing it gives that decimal.
  if (decimals < 0 || decimals > 6) {
    out = FormatDecimal(true, TicksToPrice(ticks, decimals), decimals);
    return;
  }
  if (ticks == 0) {
    out.clear();
    return;
  }
  char buf[16];
  char* const end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + ticks % 10);
    ticks /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + ticks % 10);
    ticks /= 10;
  } while (ticks != 0);
  out.assign(p, static_cast<size_t>(end - p));
}
