/*
 * Checks that CIniParser can change single values of an ini text and leave the rest as it was. The
 * order of calls matters: SetIniFile or Parse supplies the text, LocateRegion picks a region,
 * operator<<= picks or adds a key there, and ini[0] << sets its value. ValOf reads from the
 * located region, while Render and DumpIniFile give the whole text back. Values with line breaks
 * survive because they are escaped into one line.
 */
#include "IniParser.h"

#include <unistd.h>

#include "GbkTestUtil.h"
#include "ini_test_util.h"

using namespace zelkova;

using IniParser = ScratchFolder;

TEST_F(IniParser, MultiLineGbkValueComesBackExactly) {
  const std::string path = Path("ParamsDesc.tch");
  WriteText(path, "; notes\r\n[ZBFormu]\r\nMA=old\r\n\r\n[TJFormu]\r\nX=1\r\n");
  // A GBK text whose second byte of 癨 is a backslash, plus CR LF, a bare LF and a quote.
  const std::string value = "\"" + G("周期Param#1日") + "\r\n" + G("癨") + "\\n\nParam#2\"";
  {
    // This parser goes out of scope before the next one loads the path, so the value compared
    // below must come from the file.
    CIniParser ini;
    ini.SetIniFile(path.c_str());
    // Region and key are found in any case, and the file keeps its own spelling: the line still
    // begins with "MA=" after a write through "ma".
    ini.LocateRegion(nullptr, "zbformu");
    ini <<= "ma";
    ini[0] << value.c_str();
    ASSERT_EQ(ini.DumpIniFile(), 1);
  }
  CIniParser again;
  again.SetIniFile(path.c_str());
  again.LocateRegion(nullptr, "ZBFormu");
  const char* got = again.ValOf("MA");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), value);
  // Other regions, comments and the order of lines are untouched.
  const std::string text = ReadText(path);
  // rfind with position 0 tests whether the text starts with this string.
  EXPECT_EQ(text.rfind("; notes\r\n[ZBFormu]\r\nMA=", 0), 0u);
  EXPECT_NE(text.find("\r\n\r\n[TJFormu]\r\nX=1\r\n"), std::string::npos);
}

TEST_F(IniParser, LookupIgnoresCaseAndMissingGivesNull) {
  CIniParser ini;
  ini.Parse("[Sec]\nKey = value with spaces \n;k=comment\n");
  EXPECT_EQ(ini.ValOf("key"), nullptr);  // no region located yet
  ini.LocateRegion(nullptr, "SEC");
  ASSERT_NE(ini.ValOf("KEY"), nullptr);
  // Blanks around the key are ignored, but those of the value belong to it and are kept at both
  // ends.
  EXPECT_STREQ(ini.ValOf("KEY"), " value with spaces ");
  EXPECT_EQ(ini.ValOf(";k"), nullptr);
  EXPECT_EQ(ini.ValOf("none"), nullptr);
  // Locating an absent region leaves no region to read from; lookups do not fall back to the one
  // before.
  ini.LocateRegion(nullptr, "Other");
  EXPECT_EQ(ini.ValOf("key"), nullptr);
}

TEST_F(IniParser, UnchangedFileIsWrittenBackByteForByte) {
  // Includes what the parser has no use for, such as a key above the first region, an odd line and
  // a comment; these must come back unchanged as well.
  const std::string text = "top=1\n[A]\nk=v\\x\n  odd line\n#c\n[B]\nz=\n";
  CIniParser ini;
  ini.Parse(text);
  EXPECT_EQ(ini.Render(), text);
}

TEST_F(IniParser, NewKeysAndRegionsKeepOrder) {
  CIniParser ini;
  ini.Parse("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n");
  ini.LocateRegion(nullptr, "A");
  ini <<= "c";
  ini[0] << "3";
  ini.LocateRegion(nullptr, "New");
  ini <<= "n";
  ini[0] << "4";
  ini.LocateRegion(nullptr, "B");
  ini <<= "B";  // existing key, any case
  ini[0] << "5";
  // A new key goes after the last entry of its region, ahead of the blank line that separates the
  // next one. A new region goes to the end of the text.
  EXPECT_EQ(ini.Render(), "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=5\r\n[New]\r\nn=4\r\n");
}

TEST_F(IniParser, MissingFileIsCreatedAtomically) {
  const std::string path = Path("TechDesc.tch");
  CIniParser ini;
  // The 0 says that there is no file yet; the parser stays usable and starts from an empty text.
  EXPECT_EQ(ini.SetIniFile(path.c_str()), 0);
  ini.LocateRegion(nullptr, "ZBFormu");
  EXPECT_EQ(ini.ValOf("MA"), nullptr);
  ini <<= "MA";
  ini[0] << "x";
  ASSERT_EQ(ini.DumpIniFile(), 1);
  EXPECT_EQ(ReadText(path), "[ZBFormu]\r\nMA=x\r\n");
  // Nothing but the file is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(IniParser, FailedWriteKeepsTheOldFile) {
  const std::string sub = Path("ro");
  std::filesystem::create_directories(sub);
  const std::string path = sub + "/f.tch";
  WriteText(path, "[A]\nk=old\n");
  // Without write permission on the folder, no file can be created in it or renamed over the old
  // one.
  std::filesystem::permissions(sub, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  CIniParser ini;
  ini.SetIniFile(path.c_str());
  ini.LocateRegion(nullptr, "A");
  ini <<= "k";
  ini[0] << "new";
  int result = ini.DumpIniFile();
  // Restored before the checks, since TearDown could not empty a folder that denies writing.
  std::filesystem::permissions(sub, std::filesystem::perms::owner_all);
  // Root is not bound by permission bits, so for root the write may succeed and neither outcome is
  // demanded.
  if (::geteuid() != 0) {
    EXPECT_EQ(result, 0);
  }
  if (result == 0) {
    EXPECT_EQ(ReadText(path), "[A]\nk=old\n");
  }
}

TEST(IniEscape, RoundTripsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Adds backslash sequences that look like escapes already; unescaping must not take them for
  // line breaks.
  all += "\\\\r\\n\\";
  const std::string escaped = EscapeIniValue(all);
  EXPECT_EQ(escaped.find('\n'), std::string::npos);
  EXPECT_EQ(escaped.find('\r'), std::string::npos);
  EXPECT_EQ(UnescapeIniValue(escaped), all);
  // A backslash before any other letter, or at the very end, stands for itself.
  EXPECT_EQ(UnescapeIniValue("C:\\temp\\"), "C:\\temp\\");
}
