// CFormulaFace as the chart and the shell call it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "CalcFace.h"
#include "EngineFixture.h"
#include "GbkTestUtil.h"
#include "zelkova/FormulaFace.h"

using namespace ztest;

namespace {

// Registered only because Calc refuses to run with a null callback; it delivers no data.
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

class Facade : public ::testing::Test {
 protected:
  // Results and overrides are shared between CFormulaFace instances, so ResetIt has to drop what
  // an earlier test left. The default formulas are loaded before the others are added, which keeps
  // them at indexes 0 and 1 of kind 0.
  void SetUp() override {
    ClearStore();
    face_.RegisterDataIO(NoData);
    face_.ResetIt();
    CFormulaFace::InitDefineTech();
    AddFormula(0, "Many", [] {
      std::string body;
      // Line i is the constant i, so a value read back tells which line an index reached.
      for (int i = 0; i < 22; ++i) body += "L" + std::to_string(i) + ":" + std::to_string(i) + ";";
      return body;
    }());
    AddFormula(0, "BadOne", "X:Y;");
    AddFormula(2, "Sys", "ENTERLONG:C>1;");
    bars_ = BarsFromCloses({1, 2, 3, 4});
  }
  CFormulaFace face_;
  std::vector<SHistoryUnit> bars_;
};

}  // namespace

TEST_F(Facade, DefaultStore) {
  // Two defaults plus Many and BadOne; an empty kind and a kind out of range both count 0.
  EXPECT_EQ(CFormulaFace::SizeAtSet(0), 4);
  EXPECT_EQ(CFormulaFace::SizeAtSet(1), 0);
  EXPECT_EQ(CFormulaFace::SizeAtSet(5), 0);
  EXPECT_EQ(CFormulaFace::SizeAtSet(-1), 0);
  EXPECT_STREQ(CFormulaFace::FormuCode(1, 0), "ZB2Param");
  EXPECT_EQ(U(CFormulaFace::FormuName(1, 0)), "测试指标参数");
  EXPECT_EQ(CFormulaFace::FormuCode(9, 0), nullptr);
  // The group name is looked up through the formula's hash, so storing another group's hash is
  // enough to move the formula there.
  zelkova::KindLists(0).formulas[0]->groupHash = zelkova::NameHash(G("其他").c_str());
  EXPECT_EQ(U(CFormulaFace::FormuEnumName(0)), "其他");
}

TEST_F(Facade, CalcRunsTheFormula) {
  ASSERT_EQ(face_.Calc(0, "zb2param", bars_.data(), 4), 1) << U(face_.GetLastErr());
  EXPECT_STREQ(face_.GetLastErr(), "");
  ASSERT_EQ(face_.GetOutVarSize(), 2);
  EXPECT_STREQ(face_.GetOutVarWord(0), "t");
  EXPECT_EQ(face_.GetOutVarProperty(0), 287);
  ASSERT_EQ(face_.GetRegParSize(), 2);
  EXPECT_STREQ(face_.GetParaName(1), "m");
  EXPECT_EQ(face_.GetRegParFloat(0), 80);
  ASSERT_NE(face_[0], nullptr);
  EXPECT_EQ(face_[0][3], 80);
  EXPECT_EQ(face_[2], nullptr);
  EXPECT_EQ(face_[-1], nullptr);
  // Another instance sees the same results.
  CFormulaFace other;
  // Compares addresses: the second instance reads the very same buffer, not an equal copy.
  EXPECT_EQ(other[1], face_[1]);
}

TEST_F(Facade, OverridesChangeTheRunNotTheDefault) {
  EXPECT_EQ(face_.SetRegParFloat(0, 5), 1);
  ASSERT_EQ(face_.Calc(0, "ZB2Param", bars_.data(), 4), 1);
  EXPECT_EQ(face_.GetRegParFloat(0), 80);
  EXPECT_EQ(face_[0][0], 5);
  EXPECT_EQ(face_[1][0], 80);
  // Without this the override would carry over into the next Calc of the same formula.
  face_.ResetIt();
  ASSERT_EQ(face_.Calc(0, "ZB2Param", bars_.data(), 4), 1);
  EXPECT_EQ(face_[0][0], 80);
}

TEST_F(Facade, NullBarsOnlySelects) {
  // With a null pointer or a count of 0, Calc still succeeds and the output lines are known, but
  // they have no values to hand out.
  ASSERT_EQ(face_.Calc(0, "ZB2Param", nullptr, 4), 1);
  EXPECT_EQ(face_.GetOutVarSize(), 2);
  EXPECT_EQ(face_[0], nullptr);
  ASSERT_EQ(face_.Calc(0, "ZB2Param", bars_.data(), 0), 1);
  EXPECT_EQ(face_.GetOutVarSize(), 2);
  EXPECT_EQ(face_[0], nullptr);
}

TEST_F(Facade, Failures) {
  face_.RegisterDataIO(nullptr);
  EXPECT_EQ(face_.Calc(0, "TestZB", bars_.data(), 4), 0);
  EXPECT_EQ(U(face_.GetLastErr()), "取数据的回调函数指针为空,无法取得数据,不能计算!");
  // The callback has to be back in place, or the next Calc would stop at the missing callback
  // before reaching the formula's own error.
  face_.RegisterDataIO(NoData);
  EXPECT_EQ(face_.Calc(0, "BadOne", bars_.data(), 4), 0);
  EXPECT_EQ(U(face_.GetLastErr()), "公式编写有错,可能是与其他公式冲突,请察看公式,检查错误!");
  // An unknown name leaves the previous text.
  EXPECT_EQ(face_.SelectFormular(0, "Nothing"), 0);
  EXPECT_EQ(U(face_.GetLastErr()), "公式编写有错,可能是与其他公式冲突,请察看公式,检查错误!");
  EXPECT_EQ(face_[0], nullptr);
  EXPECT_EQ(face_.SelectFormular(7, "TestZB"), 0);
}

TEST_F(Facade, GridInfoNeedsTheExactName) {
  // Selection ignores case while GetFormulaGridInfo compares the name exactly, so the lower-case
  // spelling selects the formula but finds no grid text.
  ASSERT_EQ(face_.SelectFormular(0, "testzb"), 1);
  char exact[] = "TestZB", lower[] = "testzb";
  ASSERT_NE(face_.GetFormulaGridInfo(exact), nullptr);
  EXPECT_STREQ(face_.GetFormulaGridInfo(exact), "0.0");
  EXPECT_EQ(face_.GetFormulaGridInfo(lower), nullptr);
}

TEST_F(Facade, LineIndexes) {
  ASSERT_EQ(face_.Calc(0, "Many", bars_.data(), 4), 1);
  EXPECT_EQ(face_.GetOutVarSize(), 22);
  ASSERT_NE(face_[19], nullptr);
  EXPECT_EQ(face_[19][0], 19);
  // GetOutVarSize counts all 22 lines, yet the index operator reaches only 0 to 19 of them.
  EXPECT_EQ(face_[20], nullptr);
  // Indexes 265 to 268 address the four trading system lines, so they give null for a formula of
  // kind 0.
  EXPECT_EQ(face_[265], nullptr);
  ASSERT_EQ(face_.Calc(2, "Sys", bars_.data(), 4), 1);
  EXPECT_EQ(face_.GetOutVarSize(), 4);
  EXPECT_EQ(face_.GetOutVarWord(1), nullptr);
  ASSERT_NE(face_[265], nullptr);
  // Closes are 1, 2, 3, 4, so C>1 gives 0, 1, 1, 1 and bar 1 is the first with a signal.
  EXPECT_EQ(face_[265][1], 1);
  // The three signals the formula does not write have no name but do have a series of zeros, so
  // callers can read them without a null check.
  for (int i : {266, 267, 268}) {
    ASSERT_NE(face_[i], nullptr);
    EXPECT_EQ(face_[i][3], 0);
  }
}

TEST_F(Facade, PeriodsPar) {
  float(&defaults)[12] = face_.PeriodsPar(0);
  face_.SelectFormular(0, "Nothing");
  // Without a selected formula, different slots give one and the same fallback table, recognised
  // here by its address.
  EXPECT_EQ(&face_.PeriodsPar(3), &defaults);
  EXPECT_EQ(defaults[11], 12);
  // Gives the stored formulas tables of their own, which PeriodsPar hands out by slot once one of
  // them is selected.
  zelkova::LinkPeriodSets(0);
  ASSERT_EQ(face_.SelectFormular(0, "ZB2Param"), 1);
  float(&slot1)[12] = face_.PeriodsPar(1);
  EXPECT_EQ(slot1[5], 80);  // filled with the parameter's default
  // A slot past the end is clamped to the last one, 7, instead of reading outside the table.
  EXPECT_EQ(&face_.PeriodsPar(9), &face_.PeriodsPar(7));
  EXPECT_NE(&face_.PeriodsPar(9), &slot1);
}

// The chart threads and the dialogs call in at once; every call holds the lock,
// so each thread's results are whole as long as it holds the lock itself.
TEST_F(Facade, CallsFromSeveralThreadsAreSerialised) {
  AddFormula(0, "Macd", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
  std::vector<std::vector<SHistoryUnit>> sets;
  std::vector<float> expected;
  for (int t = 0; t < 4; ++t) {
    std::vector<float> closes;
    for (int i = 0; i < 300; ++i) closes.push_back(10.0f + t + (i % 17) * 0.25f);
    sets.push_back(BarsFromCloses(closes));
    // The expected values come from single-threaded runs made before any thread starts. The same
    // bars give the same floats, so the threads can compare exactly.
    ASSERT_EQ(face_.Calc(0, "Macd", sets[t].data(), 300), 1);
    expected.push_back(face_[2][299]);
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      CFormulaFace mine;
      for (int k = 0; k < 50; ++k) {
        // Calc and the read of mine[2] must be under one hold, because another thread's Calc or
        // SelectFormular would replace the shared results in between. The mutex is recursive, so
        // the calls inside can lock it again.
        std::lock_guard<std::recursive_mutex> hold(zelkova::LibraryLock());
        if (!mine.Calc(0, "Macd", sets[t].data(), 300) || mine[2][299] != expected[t]) ++mismatches;
        mine.GetLastErr();
        mine.GetOutVarSize();
      }
    });
  // These threads change the shared selection and read the store without a hold of their own, to
  // disturb the calculating threads between their calls.
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([] {
      for (int k = 0; k < 100; ++k) {
        CFormulaFace::SizeAtSet(0);
        CFormulaFace::FormuCode(0, 0);
        CFormulaFace f;
        f.SelectFormular(0, "TestZB");
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// What a member hands out stays as it was when another thread runs another
// formula and reloads the store (under ASan a freed record or line would show).
TEST_F(Facade, HandedOutTextsAndLinesOutliveAnotherThreadsRunAndReload) {
  // The pointers are taken on this thread before the other one starts, and join comes before the
  // checks, so the run and the reload are both complete when they are read.
  ASSERT_EQ(face_.Calc(0, "ZB2Param", bars_.data(), 4), 1);
  const char* word = face_.GetOutVarWord(0);
  const char* code = CFormulaFace::FormuCode(1, 0);
  const char* title = CFormulaFace::FormuName(1, 0);
  const float* line = face_[0];
  float(&periods)[12] = face_.PeriodsPar(0);
  std::thread other([&] {
    CFormulaFace face;
    EXPECT_EQ(face.Calc(0, "Many", bars_.data(), 4), 1);
    CFormulaFace::InitDefineTech();
  });
  other.join();
  EXPECT_STREQ(word, "t");
  EXPECT_STREQ(code, "ZB2Param");
  EXPECT_EQ(U(title), "测试指标参数");
  EXPECT_EQ(line[3], 80);
  periods[0] = 7;  // the selected formula's table is still alive
  EXPECT_EQ(periods[0], 7);
}
