// Images of the skin, decoded once and shared by every paint.
#include <filesystem>

#include "DuiSystemImpl.h"
#include "base/Trim.h"

std::shared_ptr<gfx::Image> DuiSystem::LoadImageFile(const std::string& path) {
  auto* s = DuiInternal::Sys();
  std::string key = std::string(base::Trim(path));
  if (!s || key.empty()) return nullptr;
  {
    std::lock_guard lk(s->imageMutex);
    auto it = s->images.find(key);
    if (it != s->images.end()) return it->second;
  }
  std::shared_ptr<gfx::Image> img;
  std::string bytes;
  if (s->skin.ReadFile(key, bytes)) {
    img = gfx::Image::LoadFromMemory(bytes.data(), bytes.size());
  } else if (std::filesystem::path(key).is_absolute()) {
    // A picture the user chose from the file system (a window background).
    img = gfx::Image::Load(key);
  }
  std::lock_guard lk(s->imageMutex);
  s->images[key] = img;
  return img;
}

void DuiInternal::DrawSkinImage(gfx::Canvas& canvas, const std::string& image, const CRect& rc) {
  if (image.empty() || rc.Width() <= 0 || rc.Height() <= 0) return;
  if (auto img = DuiSystem::LoadImageFile(image)) canvas.DrawImage(*img, ToRectF(rc));
}
