/*
 * Builds the error line for a numeric code from the shell's string for it, or a stock text when
 * there is none, with the code in brackets at the end. The session's own variant also stores the
 * line, with its prefix, as the order result. The order input test later reads the number back out
 * of that stored line, so the prefix and the brackets have to stay the same on both sides.
 */
#include "session/ErrorTexts.h"

#include <cstdlib>

#include "session/DataProcess.h"

namespace {

const char kPromptPrefix[] = "提示:";

std::string TableText(CSessionShell* shell, int code) {
  return shell != nullptr ? shell->GetString(std::to_string(code)) : std::string();
}

// The decimal number at the start of the text, as the C library reads it; 0 when there is none.
long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

std::string FormatErrorMessage(const std::string& tableText, int code) {
  return (tableText.empty() ? std::string("其它异常") : tableText) + ":[" + std::to_string(code) + "]";
}

std::string FormatServerError(int code) {
  return kPromptPrefix + FormatErrorMessage(TableText(CDataProcess::GetInstance()->m_pShell, code), code);
}

// The caller gets the text without the prefix; only the stored copy carries it.
std::string CDataProcess::FormatErrorText(int code) {
  std::string text = FormatErrorMessage(TableText(m_pShell, code), code);
  std::lock_guard<CriticalSection> lock(m_csData);
  m_strOrderResult = kPromptPrefix + text;
  return text;
}

int IsOrderInputErrorText(const std::string& text) {
  if (text.rfind(kPromptPrefix, 0) != 0) return 0;
  const size_t open = text.find('[');
  if (open == std::string::npos) return 0;
  std::string rest;
  for (char c : text.substr(open + 1))
    if (c != ']') rest += c;
  // "提示:其它异常:[-3012]" leaves "-3012" once the closing bracket is dropped, which gives 1. Text
  // without digits reads as 0 and falls to the default.
  switch (LeadingNumber(rest)) {
    case -4038:
    case -3050:
    case -3044:
    case -3017:
    case -3015:
    case -3014:
    case -3013:
    case -3012:
      return 1;
    default:
      return 0;
  }
}

int CDataProcess::IsOrderInputError() const {
  std::lock_guard<CriticalSection> lock(m_csData);
  return IsOrderInputErrorText(m_strOrderResult);
}
