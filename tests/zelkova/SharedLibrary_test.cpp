// The program's view of libzelkova.so: nothing but the exported class.
#include <gtest/gtest.h>

#include "zelkova/FormulaFace.h"

namespace {
// Answers each request for outside data with 0, so the bars handed to Calc are the input of the
// test.
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }
}  // namespace

TEST(SharedLibrary, CalculatesADefaultFormula) {
  CFormulaFace::InitDefineTech();
  ASSERT_EQ(CFormulaFace::SizeAtSet(0), 2);
  CFormulaFace face;
  face.RegisterDataIO(NoData);
  SHistoryUnit bars[3] = {{0, 1, 2, 0.5f, 1.5f, 10, 100}, {0, 1, 2, 0.5f, 1.5f, 10, 100}, {0, 1, 2, 0.5f, 1.5f, 10, 100}};
  // Set before Calc, the override of parameter 1 comes out as the second line's value, 33, while
  // the first line reads 80. Two different numbers show that the lines are not swapped.
  face.SetRegParFloat(1, 33);
  ASSERT_EQ(face.Calc(0, "ZB2Param", bars, 3), 1) << face.GetLastErr();
  ASSERT_EQ(face.GetOutVarSize(), 2);
  EXPECT_EQ(face[0][2], 80);
  EXPECT_EQ(face[1][2], 33);
  CFormulaFace copy(face);
  copy = face;
  EXPECT_EQ(copy[1], face[1]);
  CFormulaFace::ExitDefineTech();
}
