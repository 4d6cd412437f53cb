// The parked-order list and its section of "Warn.ini", without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/AtomicFile.h"
#include "base/Gbk.h"
#include "pages/PreOrderBook.h"

namespace {

// Checks the parked-order list against a real file, since what counts is what a restart finds
// there. Each test gets an empty directory of its own, builds books on the file in it, and reads
// the raw text back to see what was saved. Add and Remove write the file by themselves, so no test
// calls a save. A book is pointed at its file with SetFile and takes over the entries there with
// Load. An order's id and its number in the file are separate things: the id stays, the number
// follows the position.
class PreOrderBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep apart tests that run at the same time.
    dir = std::filesystem::temp_directory_path() /
          ("preorder_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "Warn.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Leaves the id alone; the book assigns it in Add.
  static SPreOrder Order(const std::string& code, int direction, double price, double quantity) {
    SPreOrder o;
    o.code = code;
    o.direction = direction;
    o.price = price;
    o.quantity = quantity;
    o.time = "2026:12:17 09:30:05";
    return o;
  }
  // A file that is missing reads as empty text, so the checks then fail with a message.
  std::string Text() const { return base::ReadWholeFile(path).value_or(""); }

  std::filesystem::path dir;
  std::string path;
};

}  // namespace

TEST_F(PreOrderBookTest, ThreeParkedOrdersSurviveARestartBesideTheAlerts) {
  // The alerts share the file with the parked orders, so saving the orders must leave this section
  // as it was.
  const std::string alerts = "[Warn]\nWarnNum=1\nWarnItem1=SL001\n";
  ASSERT_TRUE(base::WriteFileAtomically(path, alerts));
  {
    // The first book lives only in this block and is gone before the second one reads the file, as
    // in a restart.
    CPreOrderBook book;
    book.SetFile(path);
    book.Load();
    // Add returns the id of the new order, counted from 0.
    EXPECT_EQ(book.Add(Order("SL001", 'b', 12.5, 100)), 0);
    EXPECT_EQ(book.Add(Order("SL002", 's', 9.87654321, 3)), 1);
    EXPECT_EQ(book.Add(Order("SL003", 'b', 1, 7)), 2);
  }
  const std::string text = Text();
  // The search is held to position 0, so this asks whether the text still begins with the alerts.
  EXPECT_EQ(text.rfind(alerts, 0), 0u) << text;
  // Entries are numbered from 1. The direction is saved as its character code, 98 for 'b', and the
  // price with five decimals.
  EXPECT_NE(text.find("PreOrderNum=3\nCode1=SL001\nDirect1=98\nPrice1=12.50000\nAmout1=100\nTime1=2026:12:17 09:30:05\n"),
            std::string::npos)
      << text;

  CPreOrderBook restarted;
  restarted.SetFile(path);
  restarted.Load();
  const auto list = restarted.List();
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i].id, i);
  EXPECT_EQ(list[1].code, "SL002");
  EXPECT_EQ(list[1].direction, 's');
  // 9.87654321 was added; the file keeps five decimals, so the rest is lost on a reload.
  EXPECT_DOUBLE_EQ(list[1].price, 9.87654);
  EXPECT_DOUBLE_EQ(list[0].quantity, 100);
}

TEST_F(PreOrderBookTest, RemovingLeavesNoStaleEntriesAndIdsAreNeverReused) {
  CPreOrderBook book;
  book.SetFile(path);
  for (const char* code : {"SL001", "SL002", "SL003"}) book.Add(Order(code, 'b', 10, 1));
  // The result counts what was really removed: 99 and -1 name no order and are passed over.
  EXPECT_EQ(book.Remove({1, 99, -1}), 1);
  const std::string text = Text();
  EXPECT_NE(text.find("PreOrderNum=2\nCode1=SL001\n"), std::string::npos) << text;
  // SL003 moves up from number 3 to 2, and nothing of the old third entry may remain.
  EXPECT_NE(text.find("Code2=SL003\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Code3="), std::string::npos) << text;
  EXPECT_EQ(text.find("Time3="), std::string::npos) << text;

  // The file holds what the list holds: a reload keeps the ids an answer may name.
  book.Load();
  ASSERT_EQ(book.List().size(), 2u);
  // SL003 is entry 2 in the file but still has the id 2 it got as the third order added.
  EXPECT_EQ(book.List()[1].id, 2);
  // A changed file gives its entries fresh ids, never those of a batch in flight.
  ASSERT_TRUE(base::WriteFileAtomically(path, "[PreOrder]\nPreOrderNum=1\nCode1=SL009\nPrice1=5\nAmout1=2\n"));
  book.SetFile("");  // nobody holds the file now: the next open reads it again
  book.SetFile(path);
  book.Load();
  ASSERT_EQ(book.List().size(), 1u);
  // Ids 0 to 2 were given out before, the removed 1 among them, so counting goes on at 3.
  EXPECT_EQ(book.List()[0].id, 3);
  EXPECT_EQ(book.Add(Order("SL001", 'b', 1, 1)), 4);
}

// The count in the file is only an upper bound: entries without a code are skipped, so a count of
// 5 with codes 1 and 3 loads two. A negative or unreadable count loads nothing. Entries with a bad
// direction or price are loaded and kept, but Sendable refuses them.
TEST_F(PreOrderBookTest, ADamagedFileLoadsOnlyWhatItHoldsAndDamagedEntriesAreNotSendable) {
  struct Case {
    const char* text;
    size_t loaded;
  } cases[] = {
      {"[PreOrder]\nPreOrderNum=-1\nCode1=SL001\n", 0},  // would read four billion entries
      {"[PreOrder]\nPreOrderNum=2000000000\nCode2=SL001\n", 1},
      {"[PreOrder]\nPreOrderNum=5\nCode1=SL001\nCode3=SL003\n", 2},
      {"[PreOrder]\nPreOrderNum=x\nCode1=SL001\n", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(base::WriteFileAtomically(path, c.text));
    CPreOrderBook book;
    book.SetFile(path);
    book.Load();
    EXPECT_EQ(book.List().size(), c.loaded) << c.text;
    // Lets go of the file, so that the next round's book reads the new text.
    book.SetFile("");
  }

  ASSERT_TRUE(base::WriteFileAtomically(
      path, "[PreOrder]\nPreOrderNum=4\nCode1=SL001\nDirect1=120\nPrice1=1\nAmout1=1\n"
            "Code2=SL001\nPrice2=inf\nAmout2=1\nCode3=SL001\nPrice3=nan\nAmout3=1\nCode4=SL001\nPrice4=2\nAmout4=3\n"));
  CPreOrderBook book;
  book.SetFile(path);
  book.Load();
  const auto list = book.List();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FALSE(list[0].Sendable());  // neither buy nor sell
  EXPECT_FALSE(list[1].Sendable());
  EXPECT_FALSE(list[2].Sendable());
  EXPECT_TRUE(list[3].Sendable());
  EXPECT_EQ(list[3].direction, 'b');  // the default direction
  // Saving keeps the damaged entries as they were read.
  book.Remove({list[3].id});
  const std::string text = Text();
  EXPECT_NE(text.find("Direct1=120\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Price2=inf"), std::string::npos) << text;
}

// The limit counts GBK bytes, two for each Chinese character. Five of them make 10 bytes and are
// cut to four, 8 bytes, rather than to nine and a half character. A leading single-byte letter
// with four of them is exactly 9 and stays whole.
TEST_F(PreOrderBookTest, CodesAreCutToNineBytesOnACharacterBoundary) {
  EXPECT_EQ(CPreOrderBook::FitCode("SL0000001"), "SL0000001");
  EXPECT_EQ(CPreOrderBook::FitCode("SL00000012"), "SL0000001");
  EXPECT_EQ(CPreOrderBook::FitCode("白银白银白"), "白银白银");  // 10 bytes in GBK; the last character would be split
  EXPECT_EQ(CPreOrderBook::FitCode("A白银白银"), "A白银白银");
}
