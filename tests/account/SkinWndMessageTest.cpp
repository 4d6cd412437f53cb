/*
 * Checks that the background setting survives a trip through the message handler and its settings
 * file. The tests call the handler directly with a store in a temporary folder, writing a kind
 * with its value and reading both back through pointers packed into the message parameters. A
 * result of 1 means the message was handled, 0 that its code or kind is unknown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "account/SkinWndMessage.h"
#include "dui/RegConfig.h"

namespace {

class SkinWndMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "korvane-bk-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer, and the
    // folder is known only afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    folder = templ;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

// For this code the first parameter is the address of the result, not a kind. Starting at -1 keeps
// an unwritten result apart from a real kind.
int ReadKind(CRegConfig& store) {
  int kind = -1;
  EXPECT_EQ(OnSkinWndMessage(store, reinterpret_cast<WPARAM>(&kind), SKIN_WND_READ_KIND, 0), 1);
  return kind;
}

}  // namespace

TEST_F(SkinWndMessageTest, EachKindRoundTripsThroughTheStore) {
  CRegConfig store(folder + "/settings");
  // Nothing stored yet: the defaults.
  EXPECT_EQ(ReadKind(store), BK_TYPE_PICTURE);
  int number = -1;
  EXPECT_EQ(OnSkinWndMessage(store, BK_TYPE_PICTURE, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&number)), 1);
  EXPECT_EQ(number, 0);

  EXPECT_EQ(OnSkinWndMessage(store, BK_TYPE_COLOR, SKIN_WND_STORE, 0x2B6FD6), 1);
  EXPECT_EQ(ReadKind(store), BK_TYPE_COLOR);
  int color = 0;
  OnSkinWndMessage(store, BK_TYPE_COLOR, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&color));
  EXPECT_EQ(color, 0x2B6FD6);

  const std::string path = "/home/trader/图片/背景.png";
  // A file path goes in and out as a pointer to std::string, while a colour or picture number is
  // stored from the parameter itself.
  EXPECT_EQ(OnSkinWndMessage(store, BK_TYPE_FILE, SKIN_WND_STORE, reinterpret_cast<LPARAM>(&path)), 1);
  EXPECT_EQ(ReadKind(store), BK_TYPE_FILE);
  std::string read;
  OnSkinWndMessage(store, BK_TYPE_FILE, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read, path);

  EXPECT_EQ(OnSkinWndMessage(store, BK_TYPE_PICTURE, SKIN_WND_STORE, 7), 1);
  // A fresh store object over the same file: the setting outlives the call.
  CRegConfig again(folder + "/settings");
  EXPECT_EQ(ReadKind(again), BK_TYPE_PICTURE);
  OnSkinWndMessage(again, BK_TYPE_PICTURE, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&number));
  EXPECT_EQ(number, 7);
  // The colour stored earlier is still there for a later switch back.
  OnSkinWndMessage(again, BK_TYPE_COLOR, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&color));
  EXPECT_EQ(color, 0x2B6FD6);
}

TEST_F(SkinWndMessageTest, UnknownCodesAndKindsTouchNothing) {
  CRegConfig store(folder + "/settings");
  OnSkinWndMessage(store, BK_TYPE_COLOR, SKIN_WND_STORE, 5);
  int value = 42;
  EXPECT_EQ(OnSkinWndMessage(store, 3, SKIN_WND_READ_SETTING, reinterpret_cast<LPARAM>(&value)), 0);
  // The odd start value shows that the refused read left the caller's variable alone.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(OnSkinWndMessage(store, 3, SKIN_WND_STORE, 9), 0);
  EXPECT_EQ(OnSkinWndMessage(store, 0, 4, 0), 0);
  EXPECT_EQ(ReadKind(store), BK_TYPE_COLOR);
}
