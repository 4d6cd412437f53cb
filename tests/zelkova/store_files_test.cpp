/*
 * Saves and loads formula stores in a scratch folder and checks the layout of the files, the
 * handling of damaged ones, the lifetime of replaced records and a process killed while saving.
 * LoadKind and SaveKind move the lists of one kind between KindLists and the folder set by
 * SetFormulaFolder. Folder and lists are shared by the whole program, so the fixture resets both
 * before a test. Tests that patch single fields decipher a good image, change it and encipher it
 * again, so that the damage is met by the checks behind the cipher.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "FormulaFileFormat.h"
#include "FormulaFolder.h"
#include "FormulaStore.h"
#include "GbkTestUtil.h"
#include "LanguageTable.h"
#include "StoreCipher.h"
#include "ini_test_util.h"

using namespace zelkova;
namespace fs = std::filesystem;

namespace {

// The whole test program works on a scratch formula folder, so no test reads or
// writes the store packed beside it.
fs::path ProgramScratch() { return fs::temp_directory_path() / ("zelkova_store_" + std::to_string(::getpid())); }

// Points the program at the scratch folder before the first test runs and deletes that folder
// after the last one.
class ScratchStoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fs::remove_all(ProgramScratch());
    SetFormulaFolder(ProgramScratch().string());
  }
  void TearDown() override { fs::remove_all(ProgramScratch()); }
};
// The initializer runs before main, early enough for the test runner to see it. The framework
// takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new ScratchStoreEnvironment);

const char* const kKeys[] = {"ZBFormu", "TJFormu", "JYFormu", "KLFormu", "FCFormu"};

fs::path PackedStore() { return fs::path(ExecutableFolder()) / "Zelkova"; }

// Gives each test its own formula folder and empty lists for each kind. Without the clearing,
// records from an earlier test would be saved or counted in the next one.
class StoreFiles : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    SetFormulaFolder(dir_.string());
    for (int k = 0; k < kFormulaKindCount; ++k) {
      KindLists(k).formulas.clear();
      KindLists(k).groups.clear();
      KindLists(k).periods.clear();
    }
  }
  void TearDown() override {
    // The folder is switched back before the scratch one is deleted, so later code does not work
    // on a path that is gone.
    SetFormulaFolder(ProgramScratch().string());
    ScratchFolder::TearDown();
  }
  void CopyPackedStore() {
    ASSERT_TRUE(fs::exists(PackedStore() / "ZBFormu.dat")) << "build the zelkova_content target first";
    // The program's tests save the shipped store in place meanwhile: a save's
    // temporary file ("<file>.tmp.<pid>.<n>") may come and go under the walk.
    for (auto& e : fs::directory_iterator(PackedStore()))
      if (e.path().filename().string().find(".tmp.") == std::string::npos)
        fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  std::string Dat() const { return Path("ZBFormu.dat"); }
};

// Takes the image by value, so the caller's copy stays enciphered. An image that is not a whole
// number of 8-byte blocks comes back unchanged.
std::string Decipher(std::string image) {
  DecipherStore(reinterpret_cast<uint8_t*>(image.data()), image.size());
  return image;
}

std::string Encipher(std::string plain) {
  // Pads with zeros to the next multiple of 8, since a partial block would be refused: 13 bytes
  // become 16, and 16 stay 16.
  plain.resize((plain.size() + 7) / 8 * 8, '\0');
  EncipherStore(reinterpret_cast<uint8_t*>(plain.data()), plain.size());
  return plain;
}

// Overwrites four bytes in the machine's byte order; the position must leave room for them.
void PutU32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

}  // namespace

TEST_F(StoreFiles, ShippedStoreRoundTripsByteForByte) {
  CopyPackedStore();
  std::map<std::string, std::string> before;
  // Keeps the bytes of each file before loading, as the saves below write to the same names.
  for (auto& e : fs::directory_iterator(dir_)) before[e.path().filename()] = ReadText(e.path());
  for (int k = 0; k < kFormulaKindCount; ++k) LoadKind(k);
  ASSERT_EQ(FormulaCount(0), 10);
  for (int k = 1; k < kFormulaKindCount; ++k) EXPECT_EQ(FormulaCount(k), 0);
  for (int k = 0; k < kFormulaKindCount; ++k) SaveKind(k);
  for (auto& [name, bytes] : before) EXPECT_EQ(ReadText(Path(name)), bytes) << name;
  // The reverse check: saving must not leave a file that the shipped store does not have, such as
  // a temporary one.
  for (auto& e : fs::directory_iterator(dir_)) EXPECT_TRUE(before.count(e.path().filename())) << e.path();
}

TEST_F(StoreFiles, ShippedIndicatorsAreThoseTheChartAsksFor) {
  CopyPackedStore();
  LoadKind(0);
  const char* names[] = {"MA", "BOLL", "MACD", "KDJ", "RSI", "CCI", "PSY", "DMI", "DMA", "VOL"};
  for (const char* n : names) {
    stuFormula* f = FindFormula(0, n);
    ASSERT_NE(f, nullptr) << n;
    EXPECT_FALSE(f->body.empty());
    ASSERT_NE(f->periods, nullptr);
    // The period table is tied to its formula by name, so a wrong pairing after loading would show
    // here.
    EXPECT_STREQ(f->periods->name, n);
  }
  stuFormula* ma = FindFormula(0, "ma");
  EXPECT_EQ(std::string(ma->title), G("均线"));
  // A formula refers to its group by the hash of the group's name. The braces make a copy of the
  // field, because EXPECT_EQ binds references and a packed field may lie at an unaligned address.
  EXPECT_EQ(int32_t{ma->groupHash}, NameHash(G("均线型").c_str()));
  EXPECT_NE(std::string(ma->paramText).find("M3:^P(1,250,60,1);"), std::string::npos);
  EXPECT_STREQ(FindFormula(0, "KDJ")->gridInfo, "20,80");
  ASSERT_EQ(KindLists(0).groups.size(), 7u);
}

TEST_F(StoreFiles, EmptyFolderGivesDefaultsAndIsCreated) {
  // Removes the folder itself and not just its files, so the load has to create it.
  fs::remove_all(dir_);
  for (int k = 0; k < kFormulaKindCount; ++k) LoadKind(k);
  EXPECT_TRUE(fs::is_directory(dir_));
  // The default set of kind 0 has two formulas against ten in the shipped store, so later tests
  // use the count 2 as the sign that a file was refused.
  EXPECT_EQ(FormulaCount(0), 2);
  EXPECT_EQ(KindLists(0).groups.size(), 7u);
  EXPECT_EQ(FormulaCount(3), 0);
}

TEST_F(StoreFiles, WrittenLayout) {
  struct Case {
    const char* body;
    const char* note;
    int32_t bodyLen, noteLen;
  };
  // A text that is not empty is stored with its NUL, so "T:12;" takes 6 bytes, while an empty one
  // takes none.
  const Case cases[] = {{"", "", 0, 0}, {"T:12;", "", 6, 0}, {"", "n", 0, 2}, {"X:C;", "ab", 5, 3}};
  for (const Case& c : cases) {
    auto& list = KindLists(2).formulas;
    list.clear();
    list.push_back(std::make_unique<stuFormula>());
    CopyField(list[0]->name, sizeof list[0]->name, "F");
    list[0]->body = c.body;
    list[0]->note = c.note;
    SaveKind(2);
    const std::string file = ReadText(Path("JYFormu.dat"));
    EXPECT_EQ(file.size() % 8, 0u);
    // The file is header, record and texts, rounded up to a whole block. For the last case that is
    // 88 + 821 + 5 + 3 = 917, written as 920.
    EXPECT_EQ(file.size(), (kDatHeaderSize + sizeof(stuFormulaRecord) + c.bodyLen + c.noteLen + 7) / 8 * 8);
    // Saving also updates the lengths in the record held in memory.
    EXPECT_EQ(int32_t{list[0]->bodyLen}, c.bodyLen);
    EXPECT_EQ(int32_t{list[0]->noteLen}, c.noteLen);
    LoadKind(2);
    ASSERT_EQ(FormulaCount(2), 1);
    EXPECT_EQ(KindLists(2).formulas[0]->body, c.body);
    EXPECT_EQ(KindLists(2).formulas[0]->note, c.note);
  }
  KindLists(4).formulas.clear();
  SaveKind(4);
  const std::string empty = Decipher(ReadText(Path("FCFormu.dat")));
  // With no records the file is just the header; 88 is already a multiple of 8, so no padding
  // follows.
  ASSERT_EQ(empty.size(), 88u);
  // The first word is the record count, 0, and the second the offset of the texts, 0x58 = 88,
  // lowest byte first.
  EXPECT_EQ(empty.substr(0, 8), std::string("\0\0\0\0\x58\0\0\0", 8));
}

TEST_F(StoreFiles, TruncatedFileAtEveryLengthIsMovedAsideAndDefaultsUsed) {
  CopyPackedStore();
  const std::string good = ReadText(Dat());
  // Tries each shorter length from 0 up, so cuts inside a block, inside a record and between
  // blocks are all met.
  for (size_t len = 0; len < good.size(); ++len) {
    WriteText(Dat(), good.substr(0, len));
    // Frees the name for this round; with an earlier ".bad" in place the file would be moved to
    // another name.
    fs::remove(Dat() + ".bad");
    LoadKind(0);
    ASSERT_EQ(FormulaCount(0), 2) << len;
    // Falling back to the defaults does not write them: the file comes back with the next save.
    ASSERT_FALSE(fs::exists(Dat())) << len;
    ASSERT_EQ(ReadText(Dat() + ".bad"), good.substr(0, len)) << len;
  }
}

TEST_F(StoreFiles, AbsurdCountsAndLengthsAreRefused) {
  CopyPackedStore();
  const std::string plain = Decipher(ReadText(Dat()));
  const size_t rec0 = kDatHeaderSize;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // The store has 10 records of 821 bytes after an 88-byte header, so the texts start at 88 + 8210
  // = 8298 and the case claims 8306. The counts 9 and 11 lie on either side of the true one.
  // Within a record, 813 and 817 are the positions of the body and note lengths, and 0xFFFFFFF0 is
  // -16 when read as a signed length.
  const Case cases[] = {
      {"count huge", 0, 0xFFFFFFFFu},
      {"count beyond the file", 0, 11},
      {"count short of the records", 0, 9},
      {"text offset", 4, 88 + 821 * 10 + 8},
      {"negative body length", rec0 + 813, 0xFFFFFFF0u},
      {"body length beyond the file", rec0 + 813, 0x7FFFFFFFu},
      {"note length beyond the file", rec0 + 817, 100000},
  };
  for (const Case& c : cases) {
    // Each case starts from the good image, so one wrong field at a time is the cause of the
    // refusal.
    std::string bad = plain;
    PutU32(bad, c.at, c.value);
    WriteText(Dat(), Encipher(bad));
    fs::remove(Dat() + ".bad");
    LoadKind(0);
    EXPECT_EQ(FormulaCount(0), 2) << c.what;
    EXPECT_TRUE(fs::exists(Dat() + ".bad")) << c.what;
  }
  // Extra blocks after the texts are not padding.
  WriteText(Dat(), Encipher(plain + std::string(16, '\0')));
  // Sixteen zero bytes are two whole blocks, more than the 7 bytes that padding can reach, so the
  // file does not end where its lengths say.
  fs::remove(Dat() + ".bad");
  LoadKind(0);
  EXPECT_EQ(FormulaCount(0), 2);
  // A second bad file does not replace the first one kept.
  WriteText(Dat(), "junk");
  // Four bytes are not even one block. The ".bad" from the step before is still there, so this
  // file gets the next free name.
  LoadKind(0);
  EXPECT_TRUE(fs::exists(Dat() + ".bad1"));
}

TEST_F(StoreFiles, UnreadableFormulaFileIsMovedAsideToo) {
  // A folder under the file's name cannot be read as a file by any user, root included, which
  // permission bits would not achieve.
  fs::create_directories(Dat());
  LoadKind(0);
  EXPECT_EQ(FormulaCount(0), 2);
  EXPECT_TRUE(fs::is_directory(Dat() + ".bad"));
  // Moving the folder aside has freed the name, so the defaults can now be saved as an ordinary
  // file.
  SaveKind(0);
  LoadKind(0);
  EXPECT_EQ(FormulaCount(0), 2);
  EXPECT_TRUE(fs::is_regular_file(Dat()));
}

TEST_F(StoreFiles, FixedFieldsWithoutNulAreCut) {
  auto& list = KindLists(1).formulas;
  // An empty formula is enough here: the fields are filled in the file image below.
  list.push_back(std::make_unique<stuFormula>());
  SaveKind(1);
  std::string plain = Decipher(ReadText(Path("TJFormu.dat")));
  // Both fills cover their field to the last byte, leaving no NUL. The loader accepts the record
  // and gives up the last byte of each field for one, hence 99 and 499 characters.
  std::memset(plain.data() + kDatHeaderSize + 2, 'A', 100);   // name
  std::memset(plain.data() + kDatHeaderSize + 313, 'B', 500); // parameter text
  WriteText(Path("TJFormu.dat"), Encipher(plain));
  LoadKind(1);
  ASSERT_EQ(FormulaCount(1), 1);
  EXPECT_EQ(std::strlen(list[0]->name), 99u);
  EXPECT_EQ(std::strlen(list[0]->paramText), 499u);
}

TEST_F(StoreFiles, EmptyGroupListIsWrittenAsSuch) {
  // 800 bytes load as two groups, so a group takes 400 bytes in the file.
  WriteText(Path("TJFormu.grp"), std::string(800, 'g'));
  LoadKind(1);
  EXPECT_EQ(KindLists(1).groups.size(), 2u);
  KindLists(1).groups.clear();
  SaveKind(1);
  // The file stays, with length 0. That is how a list emptied on purpose differs from a missing
  // file, which gave kind 0 its seven default groups.
  EXPECT_EQ(fs::file_size(Path("TJFormu.grp")), 0u);
  LoadKind(1);
  EXPECT_TRUE(KindLists(1).groups.empty());
}

TEST_F(StoreFiles, ReloadKeepsEarlierRecordsReadableWhileHeld) {
  CopyPackedStore();
  LoadKind(0);
  std::shared_ptr<stuFormula> held = ShareFormula(0, "MACD");
  // Watches the period table without owning it; the formula in held is what has to keep it alive
  // across the reload.
  std::weak_ptr<stuPeriodSet> table = held->periods;
  LoadKind(0);
  EXPECT_STREQ(held->name, "MACD");
  ASSERT_FALSE(table.expired());
  EXPECT_STREQ(table.lock()->name, "MACD");
  // The old record still exists, so its address cannot have been reused and a different pointer
  // proves a new record.
  EXPECT_NE(FindFormula(0, "MACD"), held.get());
  // The reload has already dropped its own references, so releasing the formula frees its table
  // with it.
  held.reset();
  EXPECT_TRUE(table.expired());
}

// Records a reload replaces are freed once nobody holds them: reloading does
// not make the process grow.
TEST_F(StoreFiles, ReloadFreesTheRecordsNobodyHolds) {
  CopyPackedStore();
  LoadKind(0);
  // The shared pointer returned here is a temporary, so once this line is done the list is the
  // owner, not the test.
  std::weak_ptr<stuFormula> formula = ShareFormula(0, "MACD");
  std::weak_ptr<stuFormulaGroup> group = KindLists(0).groups.at(0);
  std::weak_ptr<stuPeriodSet> table = formula.lock()->periods;
  for (int i = 0; i < 3; ++i) LoadKind(0);
  EXPECT_TRUE(formula.expired());
  EXPECT_TRUE(group.expired());
  EXPECT_TRUE(table.expired());
}

TEST_F(StoreFiles, ChildKilledInTheMiddleOfSavingLeavesALoadableFile) {
  // Many large formulas, so that each save takes a while.
  auto& list = KindLists(0).formulas;
  // Each record takes 821 bytes plus a body of 2001 with its NUL, about 8.5 MB for 3000, long
  // enough to be caught while being written.
  for (int i = 0; i < 3000; ++i) {
    list.push_back(std::make_unique<stuFormula>());
    CopyField(list.back()->name, sizeof list.back()->name, ("F" + std::to_string(i)).c_str());
    list.back()->body = std::string(2000, 'x');
  }
  // Puts a complete file in place before the first child starts, so a kill during its first save
  // still leaves something to load.
  SaveKind(0);
  // A save writes "ZBFormu.dat.tmp.<pid>.<n>" beside the file and renames it over.
  auto savingDat = [this] {
    for (const auto& e : fs::directory_iterator(Path("")))
      if (e.path().filename().string().rfind("ZBFormu.dat.tmp.", 0) == 0) return true;
    return false;
  };
  for (int round = 0; round < 5; ++round) {
    // Removes what the last killed child left; otherwise its temporary file would be taken for a
    // new save and the kill would come too early.
    for (const auto& e : fs::directory_iterator(Path("")))
      if (e.path().filename().string().find(".tmp.") != std::string::npos) fs::remove(e.path());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop and so never reaches the checks; the kill below is what
      // ends it. Its changes to the list stay in its own memory.
      for (int n = 0;; ++n) {  // alternate between two lengths of the list
        if (n % 2) {
          list.pop_back();
        } else {
          list.push_back(std::make_unique<stuFormula>());
        }
        SaveKind(0);
      }
    }
    // Kill it while a save is under way: the temporary file is being written.
    bool seen = false;
    // Polls every 50 microseconds and gives up after 200000 tries, at least 10 seconds. The wait
    // after it grows by 300 microseconds a round, so the kills fall at different points of a save.
    for (int i = 0; i < 200000 && !seen; ++i) {
      seen = savingDat();
      if (!seen) ::usleep(50);
    }
    ::usleep(static_cast<useconds_t>(round * 300));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone before the store is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Without this, a round in which no save was caught would pass and prove nothing.
    EXPECT_TRUE(seen);
    LoadKind(0);
    EXPECT_FALSE(fs::exists(Dat() + ".bad")) << round;
    // A kill before the rename leaves the previous file and one after it the new file, so timing
    // decides which list is loaded. Both are complete, and so no ".bad" may appear.
    EXPECT_TRUE(FormulaCount(0) == 3000 || FormulaCount(0) == 3001) << FormulaCount(0);
  }
}
