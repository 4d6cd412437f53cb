/*
 * Writes small language files into a scratch folder and checks which lines LoadLanguageTable turns
 * into entries from number to text. The last tests go one level down to CIniFile and pin what it
 * returns for an absent section or file.
 */
#include "LanguageTable.h"

#include "IniFile.h"
#include "ini_test_util.h"

using namespace zelkova;

using LanguageFile = ScratchFolder;

// The header is matched by case, so 10001 under "[formula]" is not loaded, while blanks and a CR
// around "[FORMULA]" do no harm. Absent numbers are tested with count(), because operator[] would
// insert them.
TEST_F(LanguageFile, SectionRules) {
  const std::string path = Path("language.dat");
  WriteText(path,
            "[formula]\n10001=lower case header\n"
            "  [FORMULA]  \r\n"
            "10013=\"abc\"\n"
            "10014 = abc\n"
            "no equals sign here\n"
            "abc=zero\n"
            "10015=first\n"
            "10015=second\n"
            "010016=sorts first\n"
            "10016=sorts later\n"
            "10017=a=b\n"
            "\n"
            "10018=after the empty line\n");
  LanguageTable table;
  ASSERT_TRUE(LoadLanguageTable(path, table));
  EXPECT_EQ(table.count(10001), 0u);
  EXPECT_EQ(table[10013], "abc");
  EXPECT_EQ(table[10014], " abc");
  // A key without digits converts to number 0 instead of being dropped.
  EXPECT_EQ(table[0], "zero");
  EXPECT_EQ(table[10015], "second");
  // "010016" and "10016" are the same number; the one that is later, both in the file and in
  // string order, wins.
  EXPECT_EQ(table[10016], "sorts later");
  EXPECT_EQ(table[10017], "a=b");
  // The empty line ends the section, so what follows it is not read.
  EXPECT_EQ(table.count(10018), 0u);
}

TEST_F(LanguageFile, SectionEndsAtBracketLineAndMissingFileFails) {
  const std::string path = Path("language.dat");
  WriteText(path, "[FORMULA]\n1=OK\n[OTHER]\n2=no\n");
  LanguageTable table;
  ASSERT_TRUE(LoadLanguageTable(path, table));
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table[1], "OK");
  // A failed load also clears the table, which still held entry 1 from the load before.
  EXPECT_FALSE(LoadLanguageTable(Path("missing.dat"), table));
  EXPECT_TRUE(table.empty());
}

TEST_F(LanguageFile, WithoutSectionTheTableIsEmpty) {
  const std::string path = Path("language.dat");
  WriteText(path, "[OTHER]\n1=x\n");
  LanguageTable table;
  // A file without the section counts as loaded with no entries; a missing file is the case that
  // fails.
  EXPECT_TRUE(LoadLanguageTable(path, table));
  EXPECT_TRUE(table.empty());
  CIniFile file;
  std::map<std::string, std::string> section;
  ASSERT_EQ(file.Load(path.c_str(), 0), 1);
  EXPECT_EQ(file.ReadSection("FORMULA", section), 0);
}

TEST_F(LanguageFile, LoadCreatesTheFileOnRequest) {
  const std::string path = Path("new.dat");
  CIniFile file;
  EXPECT_EQ(file.Load(path.c_str(), 0), 0);
  // The second argument decides what a missing file means: 0 reports failure, 1 creates it.
  EXPECT_EQ(file.Load(path.c_str(), 1), 1);
  EXPECT_TRUE(std::filesystem::exists(path));
}
