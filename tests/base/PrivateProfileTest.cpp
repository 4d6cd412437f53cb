/*
 * Exercises reading and writing of ini files through free functions that take the path on each
 * call. Each test works on a file in its own temporary folder, then compares either the returned
 * value and count or the exact bytes left on disk. The read tests cover defaults, truncation and
 * number parsing. The write tests cover what must survive a change: line ends, order, permissions,
 * open readers and the writes of other threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "base/PrivateProfile.h"

using base::GetPrivateProfileInt;
using base::GetPrivateProfileString;
using base::WritePrivateProfileString;

TEST(PrivateProfile, DefaultsWhenFileSectionOrKeyIsAbsent) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  std::string out;
  // The file does not exist yet, so the default is returned, and its trailing blanks are dropped:
  // "1  " counts as 1.
  EXPECT_EQ(GetPrivateProfileString("System", "Type", "1  ", &out, 100, path), 1u);
  EXPECT_EQ(out, "1");
  TempDir::Write(path, "[System]\nType=0\nBlank=\n");
  // A null default reads as an empty string, and the previous content of out is replaced.
  EXPECT_EQ(GetPrivateProfileString("System", "TypeD", nullptr, &out, 100, path), 0u);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetPrivateProfileString("Set", "Type", "d", &out, 100, path), 1u);
  EXPECT_EQ(out, "d");
  // Present but empty is not absent.
  EXPECT_EQ(GetPrivateProfileString("System", "Blank", "d", &out, 100, path), 0u);
  EXPECT_EQ(out, "");
}

TEST(PrivateProfile, ReadBufferTruncation) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  // The literal is split before b because a hex escape takes every hex digit that follows, so
  // \x80b would be read as one escape.
  TempDir::Write(path, "[s]\nascii=abcdef\nhan=提示信息\nemoji=a\xF0\x9F\x98\x80" "b\n");
  struct Case {
    const char* key;
    uint32_t size;
    const char* want;
    uint32_t count;
  } cases[] = {
      {"ascii", 100, "abcdef", 6}, {"ascii", 4, "abc", 3}, {"ascii", 1, "", 0},
      {"ascii", 0, "", 0},         {"han", 3, "提示", 2},  {"han", 100, "提示信息", 4},
      // The emoji takes two units and is not split.
      {"emoji", 3, "a", 1},        {"emoji", 4, "a\xF0\x9F\x98\x80", 3},
  };
  // The size includes room for a terminator and counts UTF-16 units, not bytes. Size 3 leaves two
  // units: two Han characters fit, but after "a" the two-unit emoji does not, so the count is 1.
  // Size 4 leaves three units and all of it fits. Starting out as "junk" shows that sizes 0 and 1
  // still clear it.
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(GetPrivateProfileString("s", c.key, "", &out, c.size, path), c.count)
        << c.key << " " << c.size;
    EXPECT_EQ(out, c.want) << c.key << " " << c.size;
  }
  std::string longText(200, 'x');
  std::string out;
  // Defaults are cut by the same rule as stored values: 200 characters into size 100 give 99.
  EXPECT_EQ(GetPrivateProfileString("s", "missing", longText.c_str(), &out, 100, path), 99u);
}

TEST(PrivateProfile, IntegerReading) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  // Parsing skips leading blanks and stops at the first character that is no digit. The prefixes
  // 0x, 0b and 0o choose the base, while a bare leading zero stays decimal, so 017 is 17. Results
  // wrap at 32 bits: 4294967297 is 2^32 + 1 and reads as 1.
  struct Case {
    const char* text;
    uint32_t want;
  } cases[] = {
      {"12", 12},         {"  12abc", 12},  {"+7", 7},           {"-1", 0xFFFFFFFFu},
      {"0x1F", 31},       {"0X1f", 31},     {"0b101", 5},        {"0o17", 15},
      {"017", 17},        {"abc", 0},       {"0x", 0},           {"4294967297", 1},
      {"\"5\"", 5},
  };
  std::string text = "[s]\nEmpty=\n";
  for (size_t i = 0; i < std::size(cases); ++i) text.append("k").append(std::to_string(i)).append("=").append(cases[i].text).append("\n");
  TempDir::Write(path, text);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(GetPrivateProfileInt("s", std::string("k").append(std::to_string(i)).c_str(), 99, path), cases[i].want)
        << cases[i].text;
  // An empty value yields the default, unlike the text "abc" above, which yields 0.
  EXPECT_EQ(GetPrivateProfileInt("s", "Empty", 99, path), 99u);
  EXPECT_EQ(GetPrivateProfileInt("s", "missing", -3, path), static_cast<uint32_t>(-3));
}

TEST(PrivateProfile, WritesKeepEverythingElseInOrder) {
  TempDir dir;
  std::string path = dir.File("Warn.ini");
  const std::string before =
      "; alerts\r\n[Warn]\r\nCount=1\r\nItem1=A01\r\n\r\n[PreOrder]\r\nPreOrderNum=0\r\n";
  TempDir::Write(path, before);
  ASSERT_TRUE(WritePrivateProfileString("PreOrder", "PreOrderNum", "1", path));
  ASSERT_TRUE(WritePrivateProfileString("PreOrder", "Code1", "A01", path));
  // Section and key match without regard to case, and the file keeps its own spelling: Count
  // becomes 2 under [Warn] and no second entry appears.
  ASSERT_TRUE(WritePrivateProfileString("warn", "count", "2", path));
  ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", path));
  EXPECT_EQ(TempDir::Read(path),
            "; alerts\r\n[Warn]\r\nCount=2\r\nItem1=A01\r\n\r\n[PreOrder]\r\nPreOrderNum=1\r\n"
            "Code1=A01\r\n[New]\r\nk=v\r\n");
  std::string out;
  GetPrivateProfileString("PreOrder", "code1", "", &out, 100, path);
  EXPECT_EQ(out, "A01");

  // A null value removes the key, and a null key removes the whole section with its header.
  ASSERT_TRUE(WritePrivateProfileString("Warn", "Item1", nullptr, path));
  ASSERT_TRUE(WritePrivateProfileString("New", nullptr, nullptr, path));
  EXPECT_EQ(TempDir::Read(path),
            "; alerts\r\n[Warn]\r\nCount=2\r\n\r\n[PreOrder]\r\nPreOrderNum=1\r\nCode1=A01\r\n");
}

TEST(PrivateProfile, RewriteReplacesTheFileWhole) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  TempDir::Write(path, "[System]\nX=1\n");
  // An unusual mode is set so that the check below can tell a preserved mode from a default one.
  chmod(path.c_str(), 0640);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  // A reader holding the old file keeps reading the old content.
  std::ifstream old(path);
  ASSERT_TRUE(WritePrivateProfileString("System", "X", "2", path));
  std::string oldText((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  EXPECT_EQ(oldText, "[System]\nX=1\n");
  EXPECT_EQ(TempDir::Read(path), "[System]\nX=2\n");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // A new inode shows that another file took over the name, which is why the open stream above
  // still saw X=1.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(PrivateProfile, UnreadableFileIsKeptNotReplaced) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  // A folder in the file's place cannot be read even by root.
  std::filesystem::create_directory(path);
  EXPECT_FALSE(WritePrivateProfileString("System", "X", "1", path));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::string out;
  GetPrivateProfileString("System", "X", "d", &out, 100, path);
  EXPECT_EQ(out, "d");
}

TEST(PrivateProfile, RefusedValueLeavesFileAlone) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  TempDir::Write(path, "[System]\nUserID=u1\n");
  // Written as it stands, the line break would end the value and start a [Server] section, so the
  // call must fail before the file is touched.
  EXPECT_FALSE(WritePrivateProfileString("System", "UserID", "u2\n[Server]\nCount=9", path));
  EXPECT_EQ(TempDir::Read(path), "[System]\nUserID=u1\n");
}

TEST(PrivateProfile, WritersOnManyThreadsLoseNothing) {
  TempDir dir;
  std::string path = dir.File("config.ini");
  std::vector<std::thread> threads;
  // Every write rewrites the shared file, so two unserialized writers could each save a copy
  // lacking the other's key. Each thread has its own key and ends with 24, which makes a lost
  // update visible.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&path, t] {
      for (int i = 0; i < 25; ++i)
        WritePrivateProfileString("S", std::string("K").append(std::to_string(t)).c_str(), std::to_string(i).c_str(), path);
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(GetPrivateProfileInt("S", std::string("K").append(std::to_string(t)).c_str(), -1, path), 24u);
}
