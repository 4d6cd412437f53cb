// Skins as the toolkit reads them. The first byte picks the form: even = the
// rest is the text of a dialog layout inside a small folder skin; odd = the
// rest is a whole skin archive (zip). Every layout that loads is laid out
// and painted into a recording canvas.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "dui/DuiSystem.h"

namespace fs = std::filesystem;

namespace {

const fs::path& SkinFolder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("dui_skin_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(d / "xml");
    std::ofstream(d / "xml" / "resource.xml")
        << "<root><res type=\"xml\" name=\"dlg_fuzz\" file=\"xml\\dlg_fuzz.xml \"/>"
           "<res type=\"str\" name=\"K\" value=\"文字\"/><res type=\"font\" name=\"default\" size=\"14\"/></root>";
    return d;
  }();
  return dir;
}

void Exercise(const char* resource) {
  auto* sys = new DuiSystem(nullptr, 0, resource, 0, 0, "");
  for (const char* name : {"dlg_fuzz", "dlg_msgbox", "dlg_main"}) {
    if (CDlgBase* dlg = DuiSystem::CreateDialogByName(name)) {
      gfx::RecordingCanvas canvas;
      dlg->Paint(canvas);
      DuiSystem::RemoveDialog(dlg);
    }
  }
  (void)sys;
  DuiSystem::Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* body = reinterpret_cast<const char*>(data + 1);
  if ((data[0] & 1) == 0) {
    std::ofstream(SkinFolder() / "xml" / "dlg_fuzz.xml", std::ios::binary | std::ios::trunc).write(body, long(size - 1));
    Exercise(SkinFolder().c_str());
  } else {
    DuiSystem::RegisterEmbeddedSkin(7, body, size - 1);
    Exercise("res:7");
  }
  return 0;
}
