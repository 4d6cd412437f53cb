// The program's view of libzelkova.so: nothing but the exported class.
#include <gtest/gtest.h>

#include "zelkova/FormulaFace.h"

namespace {
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }
}  // namespace

// The shipped store's MA: three averages whose periods are its parameters. Loads only:
// saving here would rewrite the packed store that other tests read.
TEST(SharedLibrary, CalculatesAStoredIndicator) {
  CFormulaFace::InitDefineTech();
  ASSERT_GT(CFormulaFace::SizeAtSet(0), 0);
  CFormulaFace face;
  face.RegisterDataIO(NoData);
  SHistoryUnit bars[3] = {{0, 1, 2, 0.5f, 1.0f, 10, 100}, {0, 1, 2, 0.5f, 2.0f, 10, 100}, {0, 1, 2, 0.5f, 6.0f, 10, 100}};
  face.SetRegParFloat(0, 3);
  ASSERT_EQ(face.Calc(0, "ma", bars, 3), 1) << face.GetLastErr();
  ASSERT_GE(face.GetOutVarSize(), 1);
  ASSERT_GE(face.GetRegParSize(), 1);
  EXPECT_EQ(face[0][2], 3);  // the average of 1, 2 and 6 over the 3 bars the override asks for
  face.ResetIt();
  CFormulaFace copy(face);
  copy = face;
  EXPECT_EQ(copy[1], face[1]);
}
