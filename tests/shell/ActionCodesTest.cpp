// Action codes without an operation are taken and dropped.
#include <gtest/gtest.h>

#include "shell/MainHandler.h"

TEST(ActionCodes, CodesWithoutAnOperationDoNothing) {
  CDuiHandlerMain handler;
  for (int code : {0, -1, 32, 48, 100, 1 << 20}) EXPECT_FALSE(handler.RunAction(code)) << code;
}
