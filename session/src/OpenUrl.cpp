#include <cctype>

#include "base/Process.h"
#include "session/DataProcess.h"

namespace {
// Only web addresses reach a browser: an address from a server could name a
// local file or a program's own scheme otherwise.
bool IsWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
  for (unsigned char c : address)
    if (c < 0x20 || c == 0x7f || c == ' ') return false;
  return true;
}
}  // namespace

int CDataProcess::OpenUrl(const std::string& address) {
  if (IsWebAddress(address)) {
    if (!m_strOpener.empty() && base::StartProgram(m_strOpener, {address})) return 1;
    if (!m_strBrowser.empty() && base::StartProgram(m_strBrowser, {address})) return 1;
  }
  QueueText("请复制如下地址到IE浏览器自行操作:\r\n\r\n" + address);
  return 0;
}
