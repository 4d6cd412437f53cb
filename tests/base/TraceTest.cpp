#include <gtest/gtest.h>

#include <string>

#include "base/Trace.h"

TEST(Trace, SinkReceivesTextUnchanged) {
  std::string seen;
  base::SetTraceSink([&](std::string_view text) { seen += text; });
  base::OutputDebugString("=>>>交易消息：EConnect\n");
  base::SetTraceSink(nullptr);
  EXPECT_EQ(seen, "=>>>交易消息：EConnect\n");
}
