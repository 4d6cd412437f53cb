// The hands on the real display: xdotool moves the X pointer, presses the
// buttons and the keys and types, as a person at the screen would; the
// screenshot is the X server's picture of the window.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Hands.h"
#include "XClipboard.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "dui/SdlBackend.h"

extern char** environ;

namespace {

// Runs the program with the arguments as they are (no shell) and waits for it.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class CXHands : public CHands {
 public:
  bool Click(CDlgBase* dlg, int x, int y) override { return Button(dlg, x, y, "1", 1); }
  bool DoubleClick(CDlgBase* dlg, int x, int y) override { return Button(dlg, x, y, "1", 2); }
  bool RightClick(CDlgBase* dlg, int x, int y) override { return Button(dlg, x, y, "3", 1); }
  bool Wheel(CDlgBase* dlg, int x, int y, int notches) override {
    if (notches == 0) return true;
    return Button(dlg, x, y, notches > 0 ? "5" : "4", notches > 0 ? notches : -notches);
  }
  bool Key(const std::string& key) override { return Run({"xdotool", "key", "--delay", "40", key}); }
  bool Type(const std::string& text) override { return Run({"xdotool", "type", "--delay", "40", text}); }
  bool Paste(const std::string& text) override {
    m_clipboard = std::make_unique<CXClipboard>();
    return m_clipboard->Offer(text) && Key("ctrl+v");
  }
  bool Sees(CDlgBase* dlg) override {
    auto display = std::dynamic_pointer_cast<CSdlBackend>(DuiSystem::GetBackend());
    return display != nullptr && display->IsShownOnScreen(dlg);
  }
  bool Screenshot(CDlgBase* dlg, const std::string& path) override {
    // The picture is of the window as it is now: one more frame is drawn first.
    auto display = std::dynamic_pointer_cast<CSdlBackend>(DuiSystem::GetBackend());
    if (display == nullptr) return false;
    const uint64_t frame = display->GetFrameCount();
    dlg->GetRoot()->UpdateControl();
    if (!CDuiDriver(5000).WaitFor([&] { return display->GetFrameCount() > frame; })) return false;
    const CRect rc = dlg->GetWindowRect();
    char geometry[64];
    std::snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", rc.Width(), rc.Height(), rc.left, rc.top);
    return Run({"import", "-window", "root", "-crop", geometry, "+repage", "png24:" + path});
  }

 private:
  std::unique_ptr<CXClipboard> m_clipboard;
  static bool Button(CDlgBase* dlg, int x, int y, const std::string& button, int repeat) {
    const CRect rc = dlg->GetWindowRect();
    return Run({"xdotool", "mousemove", std::to_string(rc.left + x), std::to_string(rc.top + y), "click", "--repeat",
                std::to_string(repeat), "--delay", "80", button});
  }
};

}  // namespace

std::unique_ptr<CHands> MakeHands() { return std::make_unique<CXHands>(); }
