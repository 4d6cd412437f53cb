// korvane: the trading client. The program folder is the executable's folder
// ($KORVANE_HOME when set); the command line is not read.
#include <cstdlib>
#include <cstring>

#include "base/Trace.h"
#include "dui/DuiApplication.h"
#include "shell/KorvaneApp.h"
#include "shell/StopSignals.h"

int main() {
  BlockStopSignals();
  // The session's traces are for a debugger; KORVANE_TRACE=1 shows them.
  const char* trace = std::getenv("KORVANE_TRACE");
  if (trace == nullptr || std::strcmp(trace, "1") != 0) base::SetTraceSink([](std::string_view) {});
  return DuiRunApplication([] {
    CKorvaneApp app;
    app.InitInstance();
    return app.ExitInstance();
  });
}
