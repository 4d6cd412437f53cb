#include "gfx/Canvas.h"

namespace gfx {

namespace {
// The frame being drawn and the one on screen come back in turn; more would
// only hold memory.
constexpr size_t kKeptFrames = 2;
}  // namespace

std::shared_ptr<Bitmap> FramePool::Take(int width, int height) {
  std::unique_ptr<Bitmap> bmp;
  {
    std::lock_guard lock(returned_->mutex);
    auto& kept = returned_->bitmaps;
    while (!kept.empty() && !bmp) {
      if (kept.back()->Width() == width && kept.back()->Height() == height)
        bmp = std::move(kept.back());
      kept.pop_back();
    }
  }
  if (!bmp) bmp = std::make_unique<Bitmap>(width, height);
  return std::shared_ptr<Bitmap>(bmp.release(), [returned = returned_](Bitmap* b) {
    std::unique_ptr<Bitmap> back(b);
    std::lock_guard lock(returned->mutex);
    if (returned->bitmaps.size() < kKeptFrames) returned->bitmaps.push_back(std::move(back));
  });
}

}  // namespace gfx
