/*
 * Checks folder creation inside a scratch folder and the trimming of blanks from text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "base/Folders.h"
#include "base/Trim.h"

namespace fs = std::filesystem;

TEST(Folders, MakesEveryMissingFolderWithTheGivenPermissions) {
  TempDir dir;
  const std::string deep = dir.File("a/b/c");
  ASSERT_TRUE(base::MakeFolders(deep, fs::perms::owner_all));
  for (const char* made : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(fs::status(dir.File(made)).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  // The folder that was there keeps its own permissions.
  EXPECT_NE(fs::status(dir.Path()).permissions() & fs::perms::all, fs::perms::none);
  // Asking again for folders that already exist counts as success.
  EXPECT_TRUE(base::MakeFolders(deep));
}

TEST(Folders, AFileInTheWayIsReported) {
  TempDir dir;
  TempDir::Write(dir.File("file"), "x");
  // A plain file causes failure both as a parent on the way and as the requested folder itself.
  EXPECT_FALSE(base::MakeFolders(dir.File("file/sub")));
  EXPECT_FALSE(base::MakeFolders(dir.File("file")));
}

TEST(Trim, CutsTheNamedBlanksAtBothEnds) {
  struct Case {
    const char* text;
    const char* blanks;
    const char* trimmed;
  } cases[] = {
      {"  a b \t\r\n", nullptr, "a b"}, {"\v\fx\v", nullptr, "x"}, {" \t ", nullptr, ""}, {"", nullptr, ""},
      {"\ta\r\n", " \t", "a\r\n"},     {"  y  ", " ", "y"},
  };
  // A null blanks field selects the call without a second argument, to test the default set. With
  // only space and tab named, the trailing "\r\n" has to stay.
  for (const Case& c : cases)
    EXPECT_EQ(c.blanks ? base::Trim(c.text, c.blanks) : base::Trim(c.text), c.trimmed) << '"' << c.text << '"';
}
