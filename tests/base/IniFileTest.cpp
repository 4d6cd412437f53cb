/*
 * Checks reading and editing of INI text held in memory: look-ups, exact round trips, changes,
 * deletions and refusals. Parse takes the text, SetValue and the delete calls change it, and Text
 * gives back the whole. The editing tests compare that whole text, so a change to a line that
 * should have been left alone shows up too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/IniFile.h"

using base::IniFile;

namespace {

const char* kSample =
    "; written by hand\n"
    "stray=before any section\n"
    "[System]\n"
    "Type = 0 \n"
    "TypeD=1\n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Half=\"x\n"
    "Url=http://h/?a=1;b=2\n"
    "NoValue\n"
    "Empty=\n"
    "type=second\n"
    ";Hidden=1\n"
    "\n"
    "[ Server ]\n"
    "Count=2\n"
    "[system]\n"
    "Later=1\n";

}  // namespace

TEST(IniFile, Lookups) {
  IniFile ini = IniFile::Parse(kSample);
  // The Url case shows that the value starts after the first '=' and that a ';' inside a value
  // starts no comment.
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> want;
  } cases[] = {
      {"System", "Type", "0"},            // blanks around key and value trimmed
      {"SYSTEM", "type", "0"},            // case ignored; the first duplicate wins
      {"System", "Quoted", "  padded  "}, // one pair of quotes removed
      {"System", "Single", "x"},
      {"System", "Half", "\"x"},
      {"System", "Url", "http://h/?a=1;b=2"},
      {"System", "Empty", ""},
      {"System", "NoValue", std::nullopt},
      {"System", "Hidden", std::nullopt},  // a comment line
      {"System", "Later", std::nullopt},   // only the first section of a name counts
      {"Server", "Count", "2"},            // header name trimmed
      {" server ", " count ", "2"},
      {"", "stray", std::nullopt},         // lines before any header belong to no section
      {"Missing", "Type", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.GetValue(c.section, c.key), c.want) << c.section << "/" << c.key;
  EXPECT_EQ(ini.GetRawValue("System", "Quoted"), "\"  padded  \"");
}

TEST(IniFile, ParseThenTextIsExact) {
  const char* texts[] = {
      kSample,
      "",
      "\n",
      "[a]\r\nk=v\r\n",
      "[a]\r\nk=v",
      "[a]\nk=v\r\nx=y\n",  // mixed breaks stay as they are
      "\xEF\xBB\xBF[a]\nk=v\n",
      "no newline at all",
      "[a\n]\n=\n[[b]]\n",
  };
  for (const char* t : texts) EXPECT_EQ(IniFile::Parse(t).Text(), t) << t;
}

TEST(IniFile, BomDoesNotHideTheFirstSection) {
  // The three BOM bytes stand before '['; taken as part of the line, they would keep it from being
  // read as a header.
  IniFile ini = IniFile::Parse("\xEF\xBB\xBF[a]\nk=v\n");
  EXPECT_EQ(ini.GetValue("a", "k"), "v");
}

TEST(IniFile, ReplacingAValueTouchesOnlyItsLine) {
  IniFile ini = IniFile::Parse(kSample);
  ASSERT_TRUE(ini.SetValue("system", "TYPE", "1"));
  std::string want = kSample;
  // The nine characters include the trailing blank. The key keeps its spelling from the file, not
  // the "TYPE" passed in, and the later duplicate "type=second" stays.
  want.replace(want.find("Type = 0 "), 9, "Type=1");
  EXPECT_EQ(ini.Text(), want);
}

TEST(IniFile, NewKeyGoesAfterTheLastLineOfItsSection) {
  IniFile ini = IniFile::Parse("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
  // The new line goes before the blank line that parts the sections and takes on the file's CRLF
  // break.
  ASSERT_TRUE(ini.SetValue("a", "z", "3"));
  ASSERT_TRUE(ini.SetValue("b", "w", "4"));
  EXPECT_EQ(ini.Text(), "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nw=4\r\n");
}

TEST(IniFile, NewSectionGoesAtTheEnd) {
  // The last line has no break, so one must be added first, or the new header would run into
  // "x=1".
  IniFile ini = IniFile::Parse("[a]\nx=1");
  ASSERT_TRUE(ini.SetValue("PreOrder", "Code1", "A01"));
  EXPECT_EQ(ini.Text(), "[a]\nx=1\n[PreOrder]\nCode1=A01\n");
  IniFile empty = IniFile::Parse("");
  ASSERT_TRUE(empty.SetValue("s", "k", "v"));
  EXPECT_EQ(empty.Text(), "[s]\nk=v\n");
}

TEST(IniFile, DeletesKeyAndSection) {
  IniFile ini = IniFile::Parse("[a]\nx=1\ny=2\n[b]\nz=3\n[c]\n");
  ini.DeleteKey("A", "x");
  ini.DeleteSection("B");
  ini.DeleteKey("none", "x");
  EXPECT_EQ(ini.Text(), "[a]\ny=2\n[c]\n");
}

TEST(IniFile, RefusesWritesThatWouldAddLines) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"a", "k", "v\n[Server]\nIp1=10.0.0.1"},
      {"a", "k", "v\r"},
      {"a\n[b", "k", "v"},
      {"a]x", "k", "v"},
      {"a", "k\nx", "v"},
      {"a", "[Server]", "v"},
      {"a", ";k", "v"},
      {"a", "k=x", "v"},
      {"a", " ", "v"},
  };
  // Written out, the first value would start a [Server] section; a key of "k=x" would be read back
  // as "k", and ";k" as a comment. A refusal must also leave the text as it was.
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse("[a]\nk=1\n");
    EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(ini.Text(), "[a]\nk=1\n");
  }
}
