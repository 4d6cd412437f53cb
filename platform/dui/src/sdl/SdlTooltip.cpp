// Tooltips: a small window of its own near the pointer, so it may reach past
// the window of the control, kept on the screen.
#include <cairo.h>

#include <algorithm>

#include "../DuiInternal.h"
#include "SdlBackendImpl.h"
#include "SdlThread.h"

namespace {
constexpr Uint32 kTipDelayMs = 500;
constexpr int kPad = 4;
}  // namespace

// Reads the copy kept under the mutex, not tip.text, which the tip functions below use without
// that lock.
std::string CSdlBackend::GetShownTooltip() const {
  std::lock_guard lk(m_impl->mutex);
  return m_impl->shownTip;
}

// Restarts the delay when the pointer reaches another control. Position and time are those of the
// entry; later moves over the same control change neither. A control that has died locks to null,
// so a new one at its old address still counts as different.
void CSdlBackend::Impl::TrackTip(CControlBase* hit, int screenX, int screenY) {
  std::string text = hit ? hit->GetTip() : std::string();
  auto current = tip.control.lock();
  if (hit && current.get() == hit) return;  // resting on the same control: the tip stays (or stays away)
  HideTip(false);
  tip.control = hit ? hit->weak_from_this() : std::weak_ptr<CControlBase>{};
  tip.text = text;
  tip.since = SDL_GetTicks();
  tip.x = screenX;
  tip.y = screenY;
}

// The window is hidden, not destroyed, and serves the next tip. tip.control is left alone, which
// is what lets TrackTip return early and keep a dismissed tip away.
void CSdlBackend::Impl::HideTip(bool forGood) {
  SDL_ON_PLATFORM_THREAD();
  if (tip.shown && tip.win) SDL_HideWindow(tip.win);
  tip.shown = false;
  // After a click or a key the tip does not come back until the pointer moves to another control.
  if (forGood) tip.text.clear();
  std::lock_guard lk(mutex);
  shownTip.clear();
}

// Returns milliseconds: the rest of the delay while it runs (320 after 180 of 500), otherwise 250.
int CSdlBackend::Impl::ShowTipIfDue() {
  SDL_ON_PLATFORM_THREAD();
  if (tip.text.empty() || tip.shown) return 250;
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x64 is 356.
  Uint32 waited = SDL_GetTicks() - tip.since;
  if (waited < kTipDelayMs) return int(kTipDelayMs - waited);
  auto control = tip.control.lock();
  if (!control || !control->IsShownOnScreen()) {
    tip.text.clear();
    return 250;
  }
  gfx::Font font = DuiInternal::ResolveFont("default");
  gfx::SizeF size = gfx::MeasureTextLayout(tip.text, font);
  // Text of 100.6 by 15.2 gives 110 by 23. The extra 2 covers the text's start at kPad + 1 and the
  // fraction that int drops.
  int w = int(size.w) + 2 * kPad + 2, h = int(size.h) + 2 * kPad;
  CRect screen;
  {
    std::lock_guard lk(screenMutex);
    screen = this->screen;
  }
  // std::clamp needs its upper bound not below the lower, hence the max for a tip wider than the
  // screen. With a right edge of 1920, w = 110 and the pointer at 1900, x is 1810 instead of 1912.
  int x = std::clamp(tip.x + 12, screen.left, std::max(screen.left, screen.right - w));
  int y = tip.y + 20;
  if (y + h > screen.bottom) y = tip.y - h - 4;  // above the pointer at the bottom edge
  if (!tip.win) {
    tip.win = SDL_CreateWindow("", x, y, w, h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (!tip.win) return 250;
    tip.renderer = SDL_CreateRenderer(tip.win, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_SetWindowPosition(tip.win, x, y);
  SDL_SetWindowSize(tip.win, w, h);
  gfx::Bitmap bmp(w, h);
  {
    auto canvas = gfx::MakeCairoCanvas(bmp);
    canvas->Clear(Color::Rgb(0xFF, 0xFF, 0xE1));
    // A 1-pixel stroke fills the pixel at its coordinate, so w - 1 and h - 1 are the last column
    // and row of the bitmap.
    canvas->DrawRect(gfx::Pen{Color::Rgb(0x76, 0x76, 0x76), 1}, {0, 0, w - 1.0f, h - 1.0f});
    canvas->DrawText(tip.text, font, {float(kPad + 1), float(kPad), 0, 0}, gfx::TextFormat{}, Color::Rgb(0, 0, 0));
  }
  auto* surface = static_cast<cairo_surface_t*>(bmp.CairoSurface());
  // Cairo may hold back drawing; the flush must come before the pixels are read directly.
  cairo_surface_flush(surface);
  if (SDL_Texture* t = tip.renderer ? SDL_CreateTexture(tip.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, w, h)
                                    : nullptr) {
    SDL_UpdateTexture(t, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    SDL_ShowWindow(tip.win);
    SDL_RenderClear(tip.renderer);
    SDL_RenderCopy(tip.renderer, t, nullptr, nullptr);
    SDL_RenderPresent(tip.renderer);
    SDL_DestroyTexture(t);
  }
  tip.shown = true;
  std::lock_guard lk(mutex);
  shownTip = tip.text;
  return 250;
}
