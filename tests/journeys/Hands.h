// How a person's hands reach the program. On the real display the X server
// carries them (the pointer, the buttons, the wheel, the keyboard); headless
// they enter the toolkit where the display's input enters it. A journey is
// written once against these and runs both ways.
#pragma once

#include <memory>
#include <string>

class CDlgBase;

class CHands {
 public:
  virtual ~CHands() = default;
  // Points are the window's own.
  virtual bool Click(CDlgBase* dlg, int x, int y) = 0;
  virtual bool DoubleClick(CDlgBase* dlg, int x, int y) = 0;
  virtual bool RightClick(CDlgBase* dlg, int x, int y) = 0;
  // Notches of the wheel: positive toward the person (down), negative away.
  virtual bool Wheel(CDlgBase* dlg, int x, int y, int notches) = 0;
  // One key or chord in X's names ("Return", "Escape", "Left", "F10",
  // "ctrl+v", "T"), to the window that has the keyboard.
  virtual bool Key(const std::string& key) = 0;
  // Text typed on the keyboard into the control that has the focus.
  virtual bool Type(const std::string& text) = 0;
  // Text another program put on the clipboard, pasted with Ctrl+V.
  virtual bool Paste(const std::string& text) = 0;
  // The window is on the screen as it is now: what the person sees is what
  // the program shows (the display has drawn it since its last change).
  virtual bool Sees(CDlgBase* dlg) = 0;
  // What the person sees now, as a PNG file; false when it cannot be taken.
  virtual bool Screenshot(CDlgBase* dlg, const std::string& path) = 0;
};

// The hands of this build: the X server's, or the headless entry's.
std::unique_ptr<CHands> MakeHands();
