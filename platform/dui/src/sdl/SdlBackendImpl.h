// The state of the display backend. Fields under "any thread" are guarded by
// mutex; the rest belong to the platform thread alone.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dui/DuiWindowSurface.h"
#include "dui/SdlBackend.h"

struct CSdlBackend::Impl {
  struct Window {
    std::weak_ptr<CDlgBase> dlg;
    SDL_Window* win = nullptr;
    // The window's retained picture, and the same pixels as SDL sees them.
    CDuiWindowSurface surface;
    SDL_Surface* pixels = nullptr;
    uint64_t pixelsGeneration = 0;
    // The native window's own surface last copied to, and its size.
    SDL_Surface* target = nullptr;
    int targetW = 0, targetH = 0;
    CRect placed;  // what the native window was last given
    std::string title;
    bool shown = false;
    bool dirty = true;
    // The display lost what the window showed (exposed, resized): the next
    // frame hands it the whole picture again.
    bool presentAll = true;
    Uint32 paintedAt = 0;  // SDL ticks of the last frame
    bool painted = false;
    bool minimized = false;
  };
  enum class Op { Show, Hide, Remove, Paint, Click, Close, Key };
  struct Request {
    Op op;
    CDlgBase* key;
    std::weak_ptr<CDlgBase> dlg;
    int x = 0, y = 0;  // Click: the point; Key: the key code
    std::string text = {};  // Key: the text the key types
  };
  // The button press that a release completes, and whose control has the
  // mouse captured meanwhile.
  struct Press {
    std::weak_ptr<CDlgBase> dlg;
    std::weak_ptr<CControlBase> control;
  };

  // The tip of the control the pointer rests on: shown after a delay, hidden
  // by a move to another control, a button or a key.
  struct Tip {
    std::weak_ptr<CControlBase> control;
    std::string text;
    Uint32 since = 0;
    int x = 0, y = 0;  // the pointer on the screen
    bool shown = false;
    SDL_Window* win = nullptr;
    SDL_Renderer* renderer = nullptr;
  };

  // ---- any thread
  std::mutex mutex;
  std::vector<Request> requests;
  std::deque<std::pair<std::string, std::string>> sounds;  // name, bytes
  std::deque<std::pair<bool, std::string>> injectedText;  // committed?, text
  std::deque<std::function<void(bool run)>> calls;         // work for the platform thread
  std::vector<std::string> played;
  bool wakePending = false;
  bool closed = false;  // the display is gone: nothing more is pushed to it
  Uint32 wakeEvent = 0;
  std::atomic<bool> quit{false};
  std::atomic<uint64_t> frames{0};
  std::atomic<bool> screenSaverAllowed{true};
  std::atomic<bool> waitCursor{false};
  std::atomic<bool> showingWait{false};
  std::deque<SDL_Point> warps;  // under mutex
  mutable std::mutex screenMutex;
  CRect screen{0, 0, 1920, 1080};
  std::map<CDlgBase*, bool> onScreen;  // under mutex: painted and shown
  std::string shownTip;                 // under mutex

  void Push(Request r);
  void Wake();
  // Runs the work on the platform thread and waits for it (at once on that
  // thread); false when the display is gone or the work did not run in time.
  bool RunOnPlatform(const std::function<void()>& work);

  // ---- platform thread
  std::map<CDlgBase*, std::unique_ptr<Window>> windows;
  // KORVANE_WHOLE_FRAMES=1: every frame repaints and shows the whole window,
  // for measuring what damage painting saves and for telling a stale part
  // of a picture from a fault in the drawing itself.
  bool wholeFrames = false;
  Press press;
  SDL_Cursor* cursorArrow = nullptr;
  SDL_Cursor* cursorIBeam = nullptr;
  SDL_Cursor* cursorHand = nullptr;
  SDL_Cursor* cursorWait = nullptr;
  SDL_Cursor* shownCursor = nullptr;  // the cursor the pointer's place asks for
  void ApplyCursor();
  SDL_AudioDeviceID audio = 0;
  Tip tip;

  void ReadScreen();
  void TakeRequests();
  void Apply(const Request& r);
  void Destroy(CDlgBase* key);
  // Where the keyboard goes, as a desktop's window manager gives it (without
  // one nobody would): to a window as it shows, to the window pressed in, back
  // to the topmost window left when the window holding it goes, and never to
  // a popup or a passing notice. The holder is the window it was given to last; the
  // display's own focus events arrive later.
  void GiveKeyboard(SDL_Window* win);
  void PassKeyboardFocus(SDL_Window* leaving);
  SDL_Window* keyboardHolder = nullptr;
  void SweepGone();
  // Paints the windows that asked for it and whose frame is due; returns the
  // milliseconds until the next one is (a long time with none waiting).
  int PaintDirty();
  void Paint(Window& w, CDlgBase& dlg);
  // Copies the repainted rectangles to the native window and shows them.
  void Present(Window& w, std::vector<CRect> rects);
  void Place(Window& w, CDlgBase& dlg);
  void CloseAll();
  // The window of a native window id and its live dialog; null for a window
  // that is gone or going (its events are dropped).
  Window* Find(Uint32 windowId, std::shared_ptr<CDlgBase>& dlg);

  // SdlInput.cpp
  void Handle(const SDL_Event& ev);
  void OnWindowEvent(const SDL_WindowEvent& ev);
  void CloseAsButton(CDlgBase& dlg);
  void OnButton(const SDL_MouseButtonEvent& ev);
  void OnMotion(const SDL_MouseMotionEvent& ev);
  void OnWheel(const SDL_MouseWheelEvent& ev);
  void OnKey(const SDL_KeyboardEvent& ev);
  void OnText(const std::string& text);
  void OnEditing(const std::string& text);
  void UpdateTextInput();

  // SdlTooltip.cpp
  void TrackTip(CControlBase* hit, int screenX, int screenY);
  // Shows the pending tip once the pointer has rested long enough; the
  // longest the loop may wait before asking again.
  int ShowTipIfDue();
  void HideTip(bool forGood);
  std::shared_ptr<CDlgBase> FocusedDialog();

  // SdlSound.cpp
  void PlayPendingSounds();
};
