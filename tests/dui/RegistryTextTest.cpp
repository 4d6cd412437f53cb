/*
 * Checks three helpers that need no window: a settings store kept in an ini file, the conversion
 * of text to GBK bytes, and a registry that maps dialog names to handlers. The store tests share a
 * fixture that gives each test its own path, and they reopen the file or break the path to see
 * what really reaches the disk. The registry tests cover replacement and removal, then use two
 * threads to show that removal waits for a running call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "dui/DlgRegistry.h"
#include "dui/DuiHandler.h"
#include "dui/RegConfig.h"
#include "dui/TextConvert.h"

namespace fs = std::filesystem;

namespace {

const char* kKey = "Software\\quorland\\Korvane\\Config";

class RegConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. Nothing is created here, so the first
    // write has to make the folders itself.
    dir = fs::temp_directory_path() / ("dui_reg_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    path = (dir / "korvane" / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

}  // namespace

TEST_F(RegConfigTest, MissingKeyIsCreatedByAWriteAndReadBack) {
  CRegConfig reg(path);
  EXPECT_EQ(reg.GetDword(kKey, "BkType", 7), 7u);
  EXPECT_EQ(reg.GetString(kKey, "BkPicFile", "none"), "none");
  EXPECT_EQ(reg.SetDword(kKey, "BkType", 2), 1);
  EXPECT_EQ(reg.SetString(kKey, "BkPicFile", "/home/用户/背景.png"), 1);
  // A second store on the same path, opened while the first still exists, sees the values only if
  // each write has already reached the file.
  CRegConfig again(path);
  EXPECT_EQ(again.GetDword(kKey, "BkType", 7), 2u);
  EXPECT_EQ(again.GetString(kKey, "BkPicFile", ""), "/home/用户/背景.png");
  EXPECT_EQ(again.SetString(kKey, "BkPicFile", ""), 1);
  // A stored empty text counts as present, so the default "x" is not used.
  EXPECT_EQ(again.GetString(kKey, "BkPicFile", "x"), "");
}

TEST_F(RegConfigTest, ReadsThatFailGiveTheDefault) {
  CRegConfig reg(path);
  ASSERT_EQ(reg.SetString(kKey, "BkColor", "red"), 1);
  EXPECT_EQ(reg.GetDword(kKey, "BkColor", 5), 5u);  // text is not a number
  ASSERT_EQ(reg.SetDword(kKey, "BkPicRes", 3), 1);
  EXPECT_EQ(reg.GetString(kKey, "BkPicRes", "d"), "d");  // a number is not text
  // The value and its terminator must fit 128 characters.
  struct Case {
    size_t chars;
    bool fits;
  } cases[] = {{127, true}, {128, false}, {200, false}};
  for (const auto& c : cases) {
    std::string v;
    // This character takes three bytes in UTF-8, so 127 of them are 381 bytes and still fit: the
    // limit counts characters, not bytes. The write succeeds at 128 too; only the read falls back
    // to the default.
    for (size_t i = 0; i < c.chars; ++i) v += "字";
    ASSERT_EQ(reg.SetString(kKey, "BkPicFile", v), 1);
    EXPECT_EQ(reg.GetString(kKey, "BkPicFile", "def"), c.fits ? v : "def") << c.chars;
  }
}

TEST_F(RegConfigTest, UnwritableStoreReportsZero) {
  fs::create_directories(dir);
  std::string blocker = (dir / "file").string();
  { std::ofstream(blocker) << "x"; }
  // The path leads through a regular file, so its folders cannot be created, whatever rights the
  // user has.
  CRegConfig reg(blocker + "/korvane/settings.ini");
  EXPECT_EQ(reg.SetDword(kKey, "BkType", 1), 0);
  EXPECT_EQ(reg.GetDword(kKey, "BkType", 9), 9u);
}

TEST(UnicodeToAnsiTest, ConvertsToGbkWithTwoZeroBytes) {
  EXPECT_EQ(UnicodeToAnsi(nullptr), nullptr);
  // The caller owns the returned array and must free it with delete[], as this pointer does.
  std::unique_ptr<char[]> empty(UnicodeToAnsi(""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[1], 0);
  std::unique_ptr<char[]> text(UnicodeToAnsi("中文A"));
  ASSERT_NE(text, nullptr);
  // Two bytes for each Chinese character, one for A and two zeros make 7 bytes. memcmp is needed
  // because a string compare would stop at the first zero.
  const unsigned char expect[] = {0xD6, 0xD0, 0xCE, 0xC4, 'A', 0, 0};
  EXPECT_EQ(std::memcmp(text.get(), expect, sizeof expect), 0);
}

TEST(DlgRegistryTest, RegisterReplacesAndIgnoresEmptyInput) {
  CDlgRegistry reg;
  // The handlers live on the stack: the registry only points to them and must not delete them.
  CDuiHandler a, b;
  RegisterDlgByName("", reg, &a);
  RegisterDlgByName("dlg_UserRegist", reg, nullptr);
  EXPECT_EQ(reg.Size(), 0u);
  RegisterDlgByName("dlg_UserRegist", reg, &a);
  RegisterDlgByName("dlg_UserRegist", reg, &b);
  EXPECT_EQ(reg.Find("dlg_UserRegist"), &b);
  EXPECT_EQ(reg.Size(), 1u);
  UnregisterDlgByName("dlg_other", reg);
  UnregisterDlgByName("dlg_UserRegist", reg);
  EXPECT_EQ(reg.Find("dlg_UserRegist"), nullptr);
}

TEST(DlgRegistryTest, UnregisterWaitsForACallThroughTheRegistry) {
  CDlgRegistry reg;
  CDuiHandler h;
  RegisterDlgByName("dlg_AddAddr", reg, &h);
  std::atomic<bool> inCall{false}, release{false}, unregistered{false};
  std::thread linkThread([&] {
    reg.WithDialog("dlg_AddAddr", [&](CDuiHandler* p) {
      EXPECT_EQ(p, &h);
      inCall = true;
      while (!release.load()) std::this_thread::yield();
      // Still inside the call, so the other thread's UnregisterDlgByName cannot have returned yet.
      EXPECT_FALSE(unregistered.load());
    });
  });
  while (!inCall.load()) std::this_thread::yield();
  std::thread uiThread([&] {
    UnregisterDlgByName("dlg_AddAddr", reg);
    unregistered = true;
  });
  release = true;
  linkThread.join();
  uiThread.join();
  EXPECT_TRUE(unregistered.load());
  // False reports that the name is no longer registered.
  EXPECT_FALSE(reg.WithDialog("dlg_AddAddr", [](CDuiHandler*) {}));
}
