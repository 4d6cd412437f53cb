// dui-preview: opens one layout of a skin (a folder holding
// "xml/resource.xml", or a zip archive) in a window of the chosen backend:
// the display when there is one, headless with KORVANE_HEADLESS=1. For
// looking at layouts and for screenshots.
//
//   dui-preview SKIN LAYOUT [--png FILE] [--seconds N]
//
// --png saves the headless render of the window; --seconds closes the window
// after N seconds (else it runs until closed, as a dialog does).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "dui/DuiApplication.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: dui-preview SKIN LAYOUT [--png FILE] [--seconds N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string skin = argv[1], layout = argv[2], png;
  int seconds = -1;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
      png = argv[++i];
    else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atoi(argv[++i]);
    else
      return Usage();
  }
  return DuiRunApplication([&] {
    auto* dui = new DuiSystem(nullptr, 0, skin, 0, 0, "");
    int rc = 0;
    CDlgBase* dlg = dui->IsSkinLoaded() ? DuiSystem::CreateDialogByName(layout) : nullptr;
    if (!dlg) {
      std::fprintf(stderr, "dui-preview: no layout \"%s\" in %s\n", layout.c_str(), skin.c_str());
      rc = 1;
    } else if (!png.empty() && !CDuiDriver().SaveWindowPng(dlg, png)) {
      std::fprintf(stderr, "dui-preview: cannot write %s\n", png.c_str());
      rc = 1;
    } else if (seconds != 0) {
      std::mutex m;
      std::condition_variable cv;
      bool done = false;
      std::thread closer([&] {
        std::unique_lock lk(m);
        if (seconds > 0 && !cv.wait_for(lk, std::chrono::seconds(seconds), [&] { return done; })) dlg->EndDialog(1);
      });
      dlg->DoModal();
      {
        std::lock_guard lk(m);
        done = true;
      }
      cv.notify_all();
      closer.join();
    }
    DuiSystem::Release();
    return rc;
  });
}
