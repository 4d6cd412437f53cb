// Notice titles, the notice page in a fresh private file, and the browser
// launcher's refusal of anything but web addresses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "RecordingShell.h"
#include "session/DataProcess.h"
#include "session/Notices.h"

namespace {
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/korvane-notice-XXXXXX";
    path = mkdtemp(name);
  }
  // Removes the folder with all that a test left in it, so the tests need not delete their files.
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

stuUserNotice Notice(int id, char status, const std::string& content = "") {
  stuUserNotice n;
  n.iNoticeId = id;
  n.eNoticeStatus = status;
  n.ssTitle = "公告" + std::to_string(id);
  n.ssContent = content;
  return n;
}
}  // namespace

TEST(Notices, ANoticeOfAListedIdReplacesItsRowAtTheEnd) {
  CDataProcess session;
  session.AddNoticeTitle(Notice(1, '1'));
  session.AddNoticeTitle(Notice(2, '1'));
  EXPECT_EQ(session.AllNoticesRead(), 1);
  // Notice 1 comes back with status '0', unread. Its old row is dropped and the new one appended,
  // which turns the order 1, 2 into 2, 1 and makes AllNoticesRead fall back to 0.
  session.AddNoticeTitle(Notice(1, '0'));
  ASSERT_EQ(session.m_vecNoticeTitles.size(), 2u);
  EXPECT_EQ(session.m_vecNoticeTitles[0].iNoticeId, 2);
  EXPECT_EQ(session.m_vecNoticeTitles[1].iNoticeId, 1);
  EXPECT_EQ(session.AllNoticesRead(), 0);
}

TEST(Notices, PagesGoToFreshOwnerOnlyFiles) {
  TempDir dir;
  const std::string first = WriteNoticeFile(dir.path, "<html>a</html>");
  // An empty page still gets a file of its own, of size 0; an empty returned name is kept for
  // failure.
  const std::string second = WriteNoticeFile(dir.path, "");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  struct stat st {};
  ASSERT_EQ(stat(first.c_str(), &st), 0);
  // Only the owner may read or write the page.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(first), 14u);
  EXPECT_EQ(std::filesystem::file_size(second), 0u);
  // The folder is not created when it is missing; the call fails with an empty name.
  EXPECT_TRUE(WriteNoticeFile(dir.path + "/missing", "x").empty());
}

TEST(Notices, AFixedNamePlacedBeforehandIsNeverWritten) {
  TempDir dir;
  const std::string victim = dir.path + "/victim";
  { std::ofstream(victim) << "keep"; }
  // A page written under this fixed name would follow the link and overwrite the victim's text.
  // The text "keep" read back at the end shows that another name was used.
  std::filesystem::create_symlink(victim, dir.path + "/tmpnotice.htm");
  RecordingShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  session.m_strNoticeFolder = dir.path;
  session.ShowNotice(Notice(9, '0', "<b>page</b>"));
  ASSERT_EQ(shell.webPages.size(), 1u);
  EXPECT_EQ(shell.webPages[0].second, "公告9");
  EXPECT_EQ(shell.webContents[0], "<b>page</b>");
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
  // ShowNotice also files the notice in the title list, besides opening the page.
  EXPECT_EQ(session.m_vecNoticeTitles.size(), 1u);
}

TEST(Notices, AnEmptyPageStillOpensTheDialog) {
  TempDir dir;
  RecordingShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  session.m_strNoticeFolder = dir.path;
  session.ShowNotice(Notice(3, '1'));
  ASSERT_EQ(shell.webContents.size(), 1u);
  EXPECT_EQ(shell.webContents[0], "");
}

TEST(BrowserLauncher, OnlyWebAddressesReachABrowser) {
  RecordingShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  // The command "true" ignores its arguments and exits with success, so an accepted address counts
  // as opened without any browser starting.
  session.m_strOpener = "true";
  session.m_strBrowser = "true";
  // The scheme is matched without regard to case and must stand at the very start, so a leading
  // dash is refused. So is an address with a space or a line break in it.
  const struct {
    const char* address;
    int opened;
  } cases[] = {{"https://bank.example/pay?x=1", 1}, {"HTTP://bank.example/", 1},   {"file:///etc/passwd", 0},
               {"javascript:alert(1)", 0},         {"http://a b", 0},              {"-http://x", 0},
               {"http://x\n;rm -rf ~", 0},         {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(session.OpenUrl(c.address), c.opened) << c.address;
  // Two of the eight addresses are opened; each of the six refused ones leaves one message.
  EXPECT_EQ(session.TakeMessages().size(), 6u);
}

TEST(BrowserLauncher, WithoutABrowserTheAddressIsQueuedOnce) {
  RecordingShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  // Neither program exists, so both attempts fail. The user still gets a single message, which
  // holds the address to copy.
  session.m_strOpener = "/nonexistent/opener";
  session.m_strBrowser = "/nonexistent/browser";
  EXPECT_EQ(session.OpenUrl("https://bank.example/"), 0);
  EXPECT_EQ(session.TakeMessages(),
            (std::vector<std::string>{"请复制如下地址到IE浏览器自行操作:\r\n\r\nhttps://bank.example/"}));
  EXPECT_EQ(shell.Count("msgboxmsg:57"), 1u);
}

TEST(BrowserLauncher, TheDesktopOpenerIsTriedFirst) {
  RecordingShell shell;
  CDataProcess session;
  session.m_pShell = &shell;
  session.m_strOpener = "true";
  // With no browser to fall back on, the result 1 can only come from the opener.
  session.m_strBrowser = "/nonexistent/browser";
  EXPECT_EQ(session.OpenUrl("https://bank.example/"), 1);
  EXPECT_TRUE(session.TakeMessages().empty());
}
