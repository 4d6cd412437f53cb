#include "account/AmountText.h"

#include <array>

#include "base/Trim.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::array<const char*, 10> kDigits = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const std::array<const char*, 4> kPlaces = {"", "拾", "佰", "仟"};

void RemoveAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

stuAmount ParseAmount(const std::string& raw) {
  const std::string_view text = base::Trim(raw);
  stuAmount out;
  if (text.empty()) return out;
  // A text that does not begin with a digit carries no amount at all.
  if (!IsDigit(text.front())) {
    out.eCheck = E_AmountCheck::NotPositive;
    return out;
  }
  size_t i = 0;
  int64_t units = 0;
  bool tooLarge = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (!tooLarge) units = units * 10 + (text[i] - '0');
    if (units > kMaxAmountUnits) tooLarge = true;
  }
  int64_t cents = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int decimals = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++decimals) {
      if (decimals == 2) {
        out.eCheck = E_AmountCheck::Malformed;
        return out;
      }
      cents = cents * 10 + (text[i] - '0');
    }
    if (decimals == 1) cents *= 10;
  }
  if (i != text.size()) {
    out.eCheck = E_AmountCheck::Malformed;
    return out;
  }
  if (tooLarge || (units == kMaxAmountUnits && cents > 0)) {
    out.eCheck = E_AmountCheck::TooLarge;
    return out;
  }
  out.iHundredths = units * 100 + cents;
  out.eCheck = out.iHundredths > 0 ? E_AmountCheck::Ok : E_AmountCheck::NotPositive;
  return out;
}

std::string AmountRefusal(E_AmountCheck check, bool emptyHasOwnText) {
  switch (check) {
    case E_AmountCheck::Ok:
      return {};
    case E_AmountCheck::Empty:
      return emptyHasOwnText ? "请输入金额!" : "金额必须大于0!";
    case E_AmountCheck::NotPositive:
      return "金额必须大于0!";
    case E_AmountCheck::Malformed:
      return "金额只能是数字，最多两位小数!";
    case E_AmountCheck::TooLarge:
      return "金额过大!";
  }
  return {};
}

std::string FormatCapitalAmount(const std::string& raw) {
  const std::string text(base::Trim(raw));
  const size_t dot = text.find('.');
  std::string integer = text.substr(0, dot);
  // A "." in front leaves no fraction: the amount reads as zero.
  const std::string fraction = dot != std::string::npos && dot != 0 ? text.substr(dot + 1) : std::string();
  if (dot == 0) integer.clear();
  for (char c : integer)
    if (!IsDigit(c)) return "遇到非数字!";
  const size_t lead = integer.find_first_not_of('0');
  integer = lead == std::string::npos ? "0" : integer.substr(lead);
  if (integer.size() > 10) return "金额过大!";

  std::string out;
  for (size_t k = 0; k < integer.size(); ++k) {
    const int d = integer[k] - '0';
    const size_t p = integer.size() - 1 - k;
    const size_t q = p % 4;
    const bool nextIsZero = k + 1 < integer.size() && integer[k + 1] == '0';
    if (d != 0) out += kDigits[d];
    if (d == 0 && q != 0 && !nextIsZero) out += "零";
    if (q != 0 && d != 0) out += kPlaces[q];
    if (q == 0) out += p == 0 ? "元" : (p == 4 ? "万" : "亿");
  }
  if (fraction.empty()) {
    out += "整";
  } else {
    auto digitOf = [&](size_t at) { return IsDigit(fraction[at]) ? fraction[at] - '0' : 0; };
    out += std::string(kDigits[digitOf(0)]) + "角";
    if (fraction.size() >= 2) out += std::string(kDigits[digitOf(1)]) + "分";
  }
  // 壹亿万... : a group of four zeros after the hundred millions says nothing.
  const size_t yi = out.find("亿");
  if (yi != std::string::npos && out.compare(yi + std::string("亿").size(), std::string("万").size(), "万") == 0)
    RemoveAll(out, "万");
  return out;
}
