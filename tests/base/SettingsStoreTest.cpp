/*
 * Tests a typed per-user store addressed by a registry-like key path and a value name. It covers
 * where the store lives, the permissions it is created with, and how strings and dwords stay
 * apart. Wrong-type and missing reads both come back as nullopt.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempDir.h"
#include "base/SettingsStore.h"

using base::SettingsStore;

namespace {
const char* kKey = "Software\\quorland\\Korvane\\Config";
}

TEST(SettingsStore, PathFollowsXdgConfigHome) {
  ScopedEnv home("HOME", "/home/trader");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(SettingsStore::DefaultPath(), "/xdg/korvane/settings.ini");
  }
  {
    // A relative XDG_CONFIG_HOME is ignored, so the path falls back to .config under HOME just as
    // when it is unset.
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(SettingsStore::DefaultPath(), "/home/trader/.config/korvane/settings.ini");
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/home/trader/.config/korvane/settings.ini");
}

TEST(SettingsStore, DwordOnAMissingStoreCreatesItAndReadsBack) {
  TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("cfg").c_str());
  SettingsStore store;
  EXPECT_EQ(store.GetDword(kKey, "BkType"), std::nullopt);
  // The cfg folder does not exist yet, so this write has to create the folders as well as the
  // file. The value lies above the signed 32-bit range to show that it survives as unsigned.
  ASSERT_TRUE(store.SetDword(kKey, "BkType", 0xFFFFFFFEu));
  EXPECT_EQ(store.GetDword(kKey, "BkType"), 0xFFFFFFFEu);
  EXPECT_EQ(store.GetDword("software\\QUORLAND\\korvane\\config", "bktype"), 0xFFFFFFFEu);
  struct stat st {};
  ASSERT_EQ(stat(store.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(dir.File("cfg/korvane").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SettingsStore, ValuesKeepTheirType) {
  TempDir dir;
  SettingsStore store(dir.File("settings.ini"));
  // The outer blanks are part of the value and must come back, unlike the trimming seen with plain
  // profile strings.
  ASSERT_TRUE(store.SetString(kKey, "BkPicFile", "  /pics/背景.png "));
  ASSERT_TRUE(store.SetDword(kKey, "BkColor", 0x00FF8040));
  EXPECT_EQ(store.GetString(kKey, "BkPicFile"), "  /pics/背景.png ");
  EXPECT_EQ(store.GetDword(kKey, "BkPicFile"), std::nullopt);
  EXPECT_EQ(store.GetString(kKey, "BkColor"), std::nullopt);
  EXPECT_EQ(store.GetDword(kKey, "BkColor"), 0x00FF8040u);
  // An empty string is a stored value, distinct from nullopt.
  ASSERT_TRUE(store.SetString(kKey, "BkPicFile", ""));
  EXPECT_EQ(store.GetString(kKey, "BkPicFile"), "");
  EXPECT_FALSE(store.SetString(kKey, "BkPicFile", "a\nb"));
}

TEST(SettingsStore, UnreadableStoreIsKept) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("settings.ini"));
  SettingsStore store(dir.File("settings.ini"));
  EXPECT_FALSE(store.SetDword(kKey, "BkType", 1));
  EXPECT_TRUE(std::filesystem::is_directory(store.Path()));
}
