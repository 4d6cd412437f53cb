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

// Input that reaches a control on the thread of its dialog's modal loop.
struct DuiInput {
  enum class Kind { MouseMove, LButtonDown, LButtonUp, RButtonUp, Char, KeyDown, LButtonDblClk, Wheel } kind = Kind::MouseMove;
  int x = 0, y = 0;   // relative to the control
  UINT key = 0;       // character (UTF-32), key code, or the wheel's direction (0 up, 1 down)
};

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
  bool IsEnabledForInput() const;

  // Position: the "pos" text and the rectangle of the last layout.
  void SetPositionText(const std::string& pos);
  std::string GetPositionText() const;
  CRect GetRect() const;
  void SetRect(const CRect& rc);
  // Redraw request; the backend repaints on its next frame.
  void UpdateControl(BOOL bUpdate = TRUE);
  // The deepest shown control under the point (window coordinates, as last
  // laid out), this control when no child is; null outside it.
  CControlBase* HitTest(int x, int y);
  // Makes this control the one that takes its window's keyboard input.
  void SetFocus();
  // The tooltip ("tip"): shown in a small window when the pointer rests on the control.
  std::string GetTip() const;
  // Whether a click gives the control the keyboard focus.
  virtual bool TakesFocus() const { return false; }
  // The keyboard focus went to another control (platform side).
  virtual void OnFocusLost() {}
  // Whether the display hands the control the mouse and the keys as they
  // come (moves, buttons, double clicks, the wheel, key-downs), through
  // OnInput: charts and other custom controls that draw their own reactions.
  virtual bool TakesRawInput() const { return false; }

  // Children, owned by this control.
  void AddControl(CControlBase* pControl);
  BOOL RemoveControl(CControlBase* pControl);
  void RemoveAllControls();
  std::vector<std::shared_ptr<CControlBase>> GetChildren() const;
  // Depth-first search by name below this control (not this control itself).
  CControlBase* GetControl(const std::string& name) const;
  CControlBase* GetControl(UINT uID) const;

  // Reads a layout element's children into this control.
  virtual void LoadChildNode(const DuiXmlNode& node);

  // Lays out this control inside the parent rectangle, then its children.
  virtual void Layout(const CRect& rcParent);
  // Paints this control and its children. Takes snapshots, holds no lock while drawing.
  void Paint(gfx::Canvas& canvas);

  // The built-in behaviour of a click and the events it raises, as the
  // platform thread runs it. Never calls program code.
  virtual void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events);
  // Input delivered on the dialog's loop thread (custom controls override it).
  virtual void OnInput(const DuiInput& input);
  // Whether a click makes the control raise MSG_BUTTON_UP.
  virtual bool IsClickable() const { return false; }

  // Sets the owning dialog of this control and its subtree.
  void SetOwnerDialog(CDlgBase* pDlg);
  void SetParentObject(CDuiObject* pParent);

 protected:
  // Draws this control only; children are drawn by Paint.
  virtual void DrawControl(gfx::Canvas& canvas, const CRect& rc);
  // The rectangle children are laid out in.
  virtual CRect GetChildArea(const CRect& rc) const { return rc; }
  // Children that take part in layout and painting; tab pages override it.
  virtual std::vector<std::shared_ptr<CControlBase>> GetPaintChildren() const;

  Color m_clrBack{0, 0, 0, 0};
  Color m_clrFrame{0, 0, 0, 0};
  std::string m_strImage;  // background image ("skin:NAME" or archive path)

 private:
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
