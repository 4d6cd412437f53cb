// The content packed beside the library at build time: the language file holds
// every number the dialogs ask for, and each shipped indicator has its note and
// a valid parameter description with one line per parameter.
#include <gtest/gtest.h>

#include <string>

#include "GbkTestUtil.h"
#include "IniParser.h"
#include "LanguageTable.h"
#include "ParamsDescParse.h"

using namespace zelkova;

namespace {

// File names are appended directly, so the folder has to end with a separator.
const std::string kFolder = ExecutableFolder();

}  // namespace

TEST(StoreContent, LanguageFileHasEveryNumberTheDialogsUse) {
  LanguageTable table;
  ASSERT_TRUE(LoadLanguageTable(kFolder + "language.dat", table)) << "build the zelkova_content target first";
  std::vector<int> ids = {1, 2, 133, 11047, 11048, 11049, 11075};
  // The ranges leave out 10009 and 10039 to 10049, so nothing is demanded of those numbers.
  for (int id = 10001; id <= 10008; ++id) ids.push_back(id);
  for (int id = 10010; id <= 10038; ++id) ids.push_back(id);
  for (int id = 10050; id <= 10070; ++id) ids.push_back(id);
  // A number missing from the file is inserted here with an empty text, so it fails just like an
  // entry without text.
  for (int id : ids) EXPECT_FALSE(table[id].empty()) << id;
  EXPECT_EQ(table[10053], G("无参数需要设置。"));
  EXPECT_EQ(table[10004], G("均线条数必须在%d到%d之间!"));
}

TEST(StoreContent, NotesAndParameterDescriptions) {
  const struct {
    const char* name;
    int params;
  } shipped[] = {{"MA", 3},  {"BOLL", 3}, {"MACD", 3}, {"KDJ", 3}, {"RSI", 3},
                 {"CCI", 1}, {"PSY", 2},  {"DMI", 2},  {"DMA", 3}, {"VOL", 2}};
  CIniParser notes, descs;
  notes.SetIniFile((kFolder + "Zelkova/TechDesc.tch").c_str());
  // ValOf looks in the located region, so this must come before the lookups in the loop.
  notes.LocateRegion(nullptr, "ZBFormu");
  descs.SetIniFile((kFolder + "Zelkova/ParamsDesc.tch").c_str());
  descs.LocateRegion(nullptr, "ZBFormu");
  for (const auto& s : shipped) {
    const char* note = notes.ValOf(s.name);
    ASSERT_NE(note, nullptr) << s.name;
    // A note has to come back with real line breaks, which shows that the escapes in the file were
    // undone.
    EXPECT_NE(std::string(note).find("\r\n"), std::string::npos) << s.name;
    CParamsDescParse desc;
    ASSERT_EQ(desc.SetDesc(descs.ValOf(s.name)), 1) << s.name;
    char buf[500];
    EXPECT_EQ(desc.GetLine(s.params - 1, buf, sizeof buf), 1) << s.name;
    EXPECT_EQ(desc.GetLine(s.params, buf, sizeof buf), 0) << s.name;
  }
  CParamsDescParse ma;
  // The lower-case name finds the same entry as "MA" in the loop.
  ma.SetDesc(descs.ValOf("ma"));
  char prefix[64];
  ASSERT_EQ(ma.GetPrefix(0, prefix, sizeof prefix), 1);
  EXPECT_EQ(std::string(prefix), G("短期"));
}
