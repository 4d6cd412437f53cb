/*
 * Keeps the list of notice titles and shows a notice by writing its content to a temporary page,
 * opening that in the shell's web dialog and deleting it afterwards. The title is filed first, so
 * it stays listed even when the page cannot be written. m_csData guards the list and is not held
 * while the dialog runs.
 */
#include "session/Notices.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/ProgramFolder.h"
#include "session/DataProcess.h"

std::string WriteNoticeFile(const std::string& folder, const std::string& content) {
  std::string path = folder + "/tmpnotice-XXXXXX.htm";
  std::vector<char> name(path.begin(), path.end());
  // mkstemps replaces the six X in place, so it needs a writable, terminated buffer; its 4 is the
  // length of ".htm".
  name.push_back('\0');
  // mkstemps creates the file exclusively, readable and writable by the owner only.
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return std::string();
  path.assign(name.data());
  std::size_t written = 0;
  // write may take only part of the content, so the loop goes on from where it stopped. A short
  // file is removed below and gives an empty path.
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = written == content.size() && fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  if (close(fd) != 0 || !ok) {
    unlink(path.c_str());
    return std::string();
  }
  return path;
}

void CDataProcess::AddNoticeTitle(const stuUserNotice& notice) {
  std::lock_guard<CriticalSection> lock(m_csData);
  // A notice that comes again replaces its old row and moves to the end.
  auto same = std::find_if(m_vecNoticeTitles.begin(), m_vecNoticeTitles.end(),
                           [&](const stuUserNotice& row) { return row.iNoticeId == notice.iNoticeId; });
  if (same != m_vecNoticeTitles.end()) m_vecNoticeTitles.erase(same);
  m_vecNoticeTitles.push_back(notice);
}

int CDataProcess::AllNoticesRead() {
  std::lock_guard<CriticalSection> lock(m_csData);
  for (const stuUserNotice& row : m_vecNoticeTitles)
    if (row.eNoticeStatus == '0') return 0;
  // An empty list counts as all read.
  return 1;
}

void CDataProcess::ShowNotice(const stuUserNotice& notice) {
  AddNoticeTitle(notice);
  const std::string folder = m_strNoticeFolder.empty() ? base::GetProgramFolder() : m_strNoticeFolder;
  const std::string path = WriteNoticeFile(folder, notice.ssContent);
  if (path.empty()) return;
  if (m_pShell != nullptr) m_pShell->ShowWebDialog("file://" + path, notice.ssTitle);
  // The page is read by the dialog only while it runs.
  unlink(path.c_str());
}
