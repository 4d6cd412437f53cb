/*
 * Checks the text of trace lines by capturing standard error and matching it against regular
 * expressions. The helper subclass turns variadic arguments into the va_list that WriteTrace
 * takes, while other tests go through Trace and Log. The match covers the whole capture, so one
 * extra line fails a test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CaptureStderr.h"
#include "link/MyThread.h"

namespace {

class Logger : public CMyThread {
 public:
  void Entry(const char* file, int line, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteTrace(file, line, level, format, args);
    va_end(args);
  }
};

const char* kStamp = R"(<\d{8} \d{6}\.\d{3},)";

}  // namespace

TEST(Logger, LineFormatOfAnErrorEntry) {
  Logger log;
  CaptureStderr capture;
  log.Entry("C:/work/link/src/ftmsgq.cpp", 73, 0, "queue %s\n", "full");
  std::string text = capture.Text();
  // The name column is twelve wide, so the ten characters of ftmsgq.cpp get two leading blanks;
  // level 0 is padded to two.
  EXPECT_TRUE(std::regex_match(text, std::regex(std::string(kStamp) + R"(  ftmsgq.cpp,73, 0,>0: queue full\n)")))
      << text;
}

TEST(Logger, FileNameLongerThanTwelveIsCut) {
  Logger log;
  CaptureStderr capture;
  log.Entry("src\\ftmtsockimpl.cpp", 5, 0, "x\n");
  std::string text = capture.Text();
  // Only the first twelve characters of the name stay, so the extension is lost here.
  EXPECT_TRUE(std::regex_match(text, std::regex(std::string(kStamp) + R"(ftmtsockimpl,5, 0,>0: x\n)")))
      << text;
}

TEST(Logger, TraceFiltersOnLevelAndMapsErrorsToMinusTwo) {
  Logger log;
  CaptureStderr capture;
  log.Trace("a/ftmsgq.cpp", 9, 11, "hidden\n");
  log.Trace("a/ftmsgq.cpp", 9, -1, "shown %d\n", 5);
  std::string text = capture.Text();
  EXPECT_TRUE(std::regex_match(text, std::regex(std::string(kStamp) + R"(  ftmsgq.cpp,9,-2,>-1: shown 5\n)")))
      << text;
}

TEST(Logger, FullFormKeepsTimeFunctionAndCode) {
  Logger log;
  CaptureStderr capture;
  log.Log(86400 * 365, 7, "x/y.cpp", 3, "Fn", -2, 42, "m\n");
  log.Log(86400 * 365, 7, "x/y.cpp", 3, "Fn", 1, 42, "filtered\n");
  std::string text = capture.Text();
  // The milliseconds are padded, 7 to 007, and the date stays a pattern because it can shift with
  // the time zone.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(<\d{8} \d{6}\.007,       y.cpp,3,-2,Fn>42: m\n)")))
      << text;
}
