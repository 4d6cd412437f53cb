/*
 * Gives each test a fresh toolkit and joins it to the X server through command line tools.
 * OpenModal runs a dialog on its own thread and keeps its future in runs, where ResultOf and
 * TearDown find it. Clicks go out through xdotool in screen coordinates, and pixels come back as a
 * PNG that GrabScreen loads. TearDown ends the dialogs still running before it releases the
 * toolkit they use.
 */
#include "DisplayFixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dui/DuiBackend.h"

std::string DisplaySkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/display/skin";
}

// A shell splits the arguments, so one call can chain several xdotool commands.
bool Xdo(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

std::string XdoOutput(const std::string& args) {
  std::string out;
  FILE* p = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The exit status is known only after the pipe is read out; a failed run's partial output is
  // dropped.
  return pclose(p) == 0 ? out : std::string();
}

std::shared_ptr<gfx::Image> GrabScreen(const CRect& rc) {
  // The process id keeps test runs going on side by side off each other's file.
  std::string path = std::filesystem::temp_directory_path() / ("korvane-grab-" + std::to_string(getpid()) + ".png");
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", rc.Width(), rc.Height(), rc.left, rc.top);
  std::string cmd = "import -window root -crop " + std::string(geometry) + " +repage png24:" + path + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return nullptr;
  auto img = gfx::Image::Load(path);
  std::remove(path.c_str());
  return img;
}

// Gives -1 when the sizes differ, so 0 means a full match. A pixel counts once however many of its
// channels differ.
int CountDifferentPixels(const gfx::Image& screen, const gfx::Bitmap& expected) {
  if (screen.Width() != expected.Width() || screen.Height() != expected.Height()) return -1;
  int differ = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      uint32_t px = screen.Pixels()[size_t(y) * size_t(screen.Width()) + size_t(x)];
      Color want = expected.PixelAt(x, y);
      Color got = Color::Rgb(uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px));
      differ += got.r != want.r || got.g != want.g || got.b != want.b;
    }
  return differ;
}

void DisplayTest::SetUp() {
  new DuiSystem(nullptr, 0, DisplaySkinFolder(), 0, 0, "");
  backend = std::dynamic_pointer_cast<CSdlBackend>(DuiSystem::GetBackend());
  ASSERT_NE(backend, nullptr) << "the toolkit did not get the display backend";
  // Must come before a layout is loaded, so that its "tradechart" tags become ProbeControls.
  DuiSystem::RegisterControlClass(&ProbeControl::GetTag, &ProbeControl::CreateByTag);
}

void DisplayTest::TearDown() {
  // A future ResultOf has already read is no longer valid and is passed over.
  for (auto& [dlg, result] : runs)
    if (result.valid()) {
      dlg->EndDialog(IDCANCEL);
      result.wait();
    }
  runs.clear();
  DuiSystem::Release();
}

CDlgBase* DisplayTest::OpenModal(const std::string& layout, CDlgBase* parent) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName(layout, parent);
  if (!dlg) return nullptr;
  // Stored before the waits, so TearDown also ends a dialog that never showed. A dropped
  // std::async future would block here until DoModal returned.
  runs.emplace_back(dlg, std::async(std::launch::async, [dlg] { return dlg->DoModal(); }));
  if (!driver.WaitForModal(dlg) || !driver.WaitFor([&] { return backend->IsShownOnScreen(dlg); })) return nullptr;
  return dlg;
}

// Gives the result once: get() empties the future, so a second call returns -1, as does an unknown
// dialog. After a timeout the future stays valid for TearDown.
int DisplayTest::ResultOf(CDlgBase* dlg) {
  for (auto& [d, result] : runs)
    if (d == dlg && result.valid()) {
      if (result.wait_for(std::chrono::seconds(15)) != std::future_status::ready) return -1;
      return result.get();
    }
  return -1;
}

bool DisplayTest::ClickAt(CDlgBase* dlg, int x, int y, int button, int repeat) {
  // With the window at left 300, x 100 becomes screen 400. Buttons 4 and 5 are the wheel, up and
  // down.
  CRect rc = dlg->GetWindowRect();
  return Xdo("mousemove " + std::to_string(rc.left + x) + " " + std::to_string(rc.top + y) + " click --repeat " +
             std::to_string(repeat) + " --delay 60 " + std::to_string(button));
}

bool DisplayTest::ClickControl(CDlgBase* dlg, const std::string& name, int button) {
  CControlBase* c = dlg->GetControl(name);
  if (!c) return false;
  CRect rc = c->GetRect();
  return ClickAt(dlg, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, button);
}

bool DisplayTest::WaitForFrame() {
  // Read before waiting, so frames already presented do not count.
  uint64_t now = backend->GetFrameCount();
  return driver.WaitFor([&] { return backend->GetFrameCount() > now; });
}
