// The base of every control. State lives behind the object's own lock so
// that setters and getters are safe from any thread; painting works on a
// snapshot taken under that lock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dui/DuiObject.h"

// One coordinate of a "pos" attribute: from the near edge ("10"), from the
// far edge ("-10", "-0"), from the centre ("|10", "|-10") or a percentage ("50%").
struct DuiPosItem {
  enum class Ref { Begin, End, Center, Percent } ref = Ref::Begin;
  int value = 0;
  int Resolve(int begin, int end) const;
};

// A parsed "pos": four coordinates (left, top, right, bottom), or two
// (left, top) with the size from "width" and "height".
struct DuiPosition {
  DuiPosItem item[4];
  int count = 0;
  int width = -1, height = -1;
  static bool Parse(const std::string& text, DuiPosition& out);
  CRect Resolve(const CRect& parent) const;
};

// Input as a person gives it. At a window's input entry (CDlgBase::
// DispatchInput) points are in the window's client area; a control that takes
// raw input receives the same input on its dialog's loop thread (OnInput),
// with points relative to itself.
struct DuiInput {
  enum class Kind {
    MouseMove, LButtonDown, LButtonUp, RButtonUp, Char, KeyDown, LButtonDblClk, Wheel,
    MouseLeave, RButtonDown, KeyUp,
    Text,         // committed text: typing, or the input method's result
    Composition,  // the input method's text while composing; empty ends it
    Paste,        // text from the clipboard
  } kind = Kind::MouseMove;
  int x = 0, y = 0;
  // Char: the character (UTF-32); KeyDown, KeyUp: the key code (DuiKeys.h);
  // Wheel: the direction, 0 up (away from the user), 1 down.
  UINT key = 0;
  UINT mods = 0;     // the modifier keys held: kShift, kCtrl, kAlt
  int count = 1;     // Wheel: the notches turned
  std::string text;  // Text, Composition, Paste
  static constexpr UINT kShift = 1, kCtrl = 2, kAlt = 4;
  bool Shift() const { return (mods & kShift) != 0; }
  bool Ctrl() const { return (mods & kCtrl) != 0; }
  bool Alt() const { return (mods & kAlt) != 0; }
};

// The pointer's shape over a control.
enum class DuiCursor { Arrow, IBeam, Hand };

// An event the platform side hands to the handlers.
struct DuiEvent {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class CControlBase : public CDuiObject, public std::enable_shared_from_this<CControlBase> {
 public:
  CControlBase(CDlgBase* pParentDlg, CDuiObject* pParent);
  ~CControlBase() override;

  CDlgBase* GetOwnerDialog() const override;
  CDuiObject* GetParentObject() const override;
  CControlBase* GetParentControl() const;

  bool SetAttribute(const std::string& name, const std::string& value) override;

  // Visibility and enabling; a control is shown only when it and every
  // ancestor are visible, and takes input only when none is disabled.
  void SetVisible(BOOL bVisible);
  BOOL GetVisible() const;
  void SetDisable(BOOL bDisable);
  BOOL GetDisable() const;
  bool IsShownOnScreen() const;
  // Whether it and every ancestor are visible, whatever the window's state.
  bool IsVisibleInTree() const;
  bool IsEnabledForInput() const;

  // Position: the "pos" text and the rectangle of the last layout.
  void SetPositionText(const std::string& pos);
  std::string GetPositionText() const;
  CRect GetRect() const;
  void SetRect(const CRect& rc);
  // Redraw request; the backend repaints the control's rectangle on its next
  // frame, if the control is on the screen.
  void UpdateControl(BOOL bUpdate = TRUE);
  // The deepest shown control under the point (window coordinates, as last
  // laid out), this control when no child is; null outside it.
  CControlBase* HitTest(int x, int y);
  // Whether a point of this control is its own even where children lie
  // (a scroll area's bars).
  virtual bool HitsSelfAt(int /*x*/, int /*y*/) const { return false; }
  // Makes this control the one that takes its window's keyboard input.
  void SetFocus();
  // The tooltip ("tip"): shown in a small window when the pointer rests on the control.
  std::string GetTip() const;
  // Whether a click gives the control the keyboard focus.
  virtual bool TakesFocus() const { return false; }
  // The keyboard focus went to another control (platform side).
  virtual void OnFocusLost() {}
  // Whether the control takes every input as it comes (moves, leave,
  // buttons, double clicks, the wheel, keys down and up, typed characters),
  // through OnInput on its dialog's loop thread: charts and other custom
  // controls that draw their own reactions.
  virtual bool TakesRawInput() const { return false; }

  // Children, owned by this control. A child removed leaves its window
  // (below) before it is let go.
  void AddControl(CControlBase* pControl);
  BOOL RemoveControl(CControlBase* pControl);
  void RemoveAllControls();
  // Called on a control, after its children, as it leaves its window (the
  // window closes or the control is removed) while the controls around it
  // still stand: a control that runs a thread of its own stops it here, as
  // that thread looks up through its parents.
  virtual void OnLeaveWindow() {}
  // This control's children leave the window, each after its own children.
  void LeaveWindow();
  // Called on a control, after its ancestors, that comes into view because it
  // or an ancestor was made visible again: a control that skips its work
  // while out of view catches up here, before the window paints it.
  virtual void OnCameIntoView() {}
  std::vector<std::shared_ptr<CControlBase>> GetChildren() const;
  // Depth-first search by name below this control (not this control itself).
  CControlBase* GetControl(const std::string& name) const;
  CControlBase* GetControl(UINT uID) const;

  // Reads a layout element's children into this control.
  virtual void LoadChildNode(const DuiXmlNode& node);

  // Lays out this control inside the parent rectangle, then its children.
  virtual void Layout(const CRect& rcParent);
  // Paints this control and its children. Takes snapshots, holds no lock while drawing.
  virtual void Paint(gfx::Canvas& canvas);

  // ---- Input from the window's input entry, on the platform side. Points
  // are in window coordinates. Each member runs the control's built-in
  // behaviour and puts what the handlers are to hear into events; none calls
  // program code. A control that takes raw input passes each on to OnInput.
  // A press; the control then holds the pointer (its moves come here) until the release.
  virtual void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events);
  // The second press of a double click; by default a press like the first.
  virtual void OnLButtonDblClk(const DuiInput& in, std::vector<DuiEvent>& events);
  virtual void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events);
  // A click: the press and the release on this control.
  virtual void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events);
  virtual void OnRButtonDown(const DuiInput& in, std::vector<DuiEvent>& events);
  // By default raises MSG_MOUSE_RUP (wParam -1, lParam the point).
  virtual void OnRButtonUp(const DuiInput& in, std::vector<DuiEvent>& events);
  // The pointer over the control, or anywhere while the control holds it.
  virtual void OnMouseMove(const DuiInput& in);
  virtual void OnMouseLeave();
  // False when the control does not scroll; the control around it may.
  virtual bool OnMouseWheel(const DuiInput& in);
  // A key while the control has the focus; false leaves it to the window
  // (Tab moves the focus, Enter presses the default button, Escape closes).
  virtual bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events);
  virtual void OnKeyUp(const DuiInput& in);
  // Whether typed text goes into the control now (the display's text input
  // and input method are on while such a control has the focus).
  virtual bool AcceptsText() const { return TakesRawInput(); }
  virtual bool OnTextInput(const std::string& text, std::vector<DuiEvent>& events);
  virtual void OnComposition(const std::string&) {}
  // Ctrl+C (or with bCut Ctrl+X): the text for the clipboard; false when the
  // control has nothing to copy from.
  virtual bool OnCopy(bool /*bCut*/, std::string& /*text*/, std::vector<DuiEvent>& /*events*/) { return false; }
  virtual bool OnPaste(const std::string& text, std::vector<DuiEvent>& events);
  // Where typing goes in, in window coordinates: the input method's
  // candidate window opens there.
  virtual CRect GetCaretRect() const;
  virtual DuiCursor GetCursor(int x, int y) const;
  // Input delivered on the dialog's loop thread (raw-input controls override it).
  virtual void OnInput(const DuiInput& input);
  // Whether a click makes the control raise MSG_BUTTON_UP.
  virtual bool IsClickable() const { return false; }
  // Scrolls the scroll areas around the control so that it shows.
  void ScrollIntoView();
  // Scrolls this control's content so that the rectangle (window
  // coordinates, of a control inside it) shows; scroll areas override it.
  virtual void RevealRect(const CRect&) {}

  // Sets the owning dialog of this control and its subtree.
  void SetOwnerDialog(CDlgBase* pDlg);
  void SetParentObject(CDuiObject* pParent);

 protected:
  // Draws this control only; children are drawn by Paint.
  virtual void DrawControl(gfx::Canvas& canvas, const CRect& rc);
  // Resolves this control's own rectangle inside the parent's (its children
  // stay where they are) and returns it.
  CRect PlaceIn(const CRect& rcParent);
  // Damages the control's rectangle (and its open panel's) in its window.
  void Damage();
  // The rectangle children are laid out in.
  virtual CRect GetChildArea(const CRect& rc) const { return rc; }
  // Children that take part in layout and painting; tab pages override it.
  virtual std::vector<std::shared_ptr<CControlBase>> GetPaintChildren() const;

  Color m_clrBack{0, 0, 0, 0};
  Color m_clrFrame{0, 0, 0, 0};
  std::string m_strImage;  // background image ("skin:NAME" or archive path)

 private:
  // A control removed: its children leave, then the control itself.
  static void Leave(CControlBase& control);
  // The control and its visible descendants came into view.
  static void CameIntoView(CControlBase& control);
  // Tells the window that its controls changed (for its name index).
  void ControlsChanged() const;

  CDlgBase* m_pParentDlg;
  CDuiObject* m_pParent;
  bool m_bVisible = true;
  bool m_bDisable = false;
  DuiPosition m_pos;
  std::string m_strPos;
  std::string m_strTip;
  CRect m_rc;
  std::vector<std::shared_ptr<CControlBase>> m_children;
};

// A control that shows a text: title, font, colours and alignment.
class CControlBaseFont : public CControlBase {
 public:
  using CControlBase::CControlBase;

  bool SetAttribute(const std::string& name, const std::string& value) override;

  virtual void SetTitle(const std::string& title);
  virtual std::string GetTitle() const;
  void SetTextColor(Color clr);
  Color GetTextColor() const;
  void SetFont(const std::string& fontName);
  std::string GetFontName() const;

 protected:
  struct TextSnapshot {
    std::string title;
    gfx::Font font;
    Color color;
    gfx::TextFormat format;
  };
  TextSnapshot SnapshotText() const;
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

  std::string m_strTitle;
  std::string m_strFont = "default";
  Color m_clrText = Color::Rgb(0, 0, 0);
  gfx::HAlign m_hAlign = gfx::HAlign::Left;
  gfx::VAlign m_vAlign = gfx::VAlign::Middle;
};
