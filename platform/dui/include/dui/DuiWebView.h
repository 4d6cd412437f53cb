// "webview": shows an HTML page (the notices) drawn by litehtml through
// gfx. It reads local files only: a web address is not loaded but shown as
// a link for the browser. A click on an http or https link hands the address
// to the link opener on the window's loop thread (the program gives it the
// browser launcher); other links are followed only to local pages.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "dui/ControlBase.h"
#include "dui/DuiScrollBar.h"

class CHtmlPage;

class CDuiWebView : public CControlBaseFont {
 public:
  CDuiWebView(CDlgBase* pParentDlg, CDuiObject* pParent);
  ~CDuiWebView() override;
  bool SetAttribute(const std::string& name, const std::string& value) override;

  // A local HTML file (a path or a "file://" address), or a web address.
  void Navigate(const std::string& url);
  std::string GetURL() const;
  // HTML text; its relative references resolve in baseFolder.
  void SetHtml(const std::string& html, const std::string& baseFolder = "");
  // The page's own title ("<title>"), once laid out.
  std::string GetPageTitle() const;

  // Receives the http and https links a person clicks, on the loop thread.
  void SetLinkOpener(std::function<void(const std::string&)> opener);

  // The wheel scrolls the page by lines, so do the scroll bar and the keys
  // Up, Down, Page Up, Page Down, Home and End.
  bool ScrollLines(int nLines);
  int GetScrollTop() const;
  // The scroll bar in window coordinates; empty when the page fits.
  CRect GetScrollBarRect() const;

  bool TakesFocus() const override { return true; }
  void OnPlatformClick(int x, int y, std::vector<DuiEvent>& events) override;
  void OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnLButtonUp(const DuiInput& in, std::vector<DuiEvent>& events) override;
  void OnMouseMove(const DuiInput& in) override;
  bool OnMouseWheel(const DuiInput& in) override;
  bool OnKeyDown(const DuiInput& in, std::vector<DuiEvent>& events) override;
  DuiCursor GetCursor(int x, int y) const override;
  void OnInput(const DuiInput& input) override;

 protected:
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 private:
  // The page's lock: litehtml is not thread-safe, and painting and clicks
  // come from different threads. Taken alone, never with m_mutex.
  mutable std::mutex m_pageMutex;
  std::unique_ptr<CHtmlPage> m_page;
  int m_nScrollTop = 0;
  DuiScrollBar m_bar{true};
  // The page's extent for the scroll bar (call with m_pageMutex held).
  DuiScrollRange RangeLocked(const CRect& rc) const;
  std::string LinkAt(int x, int y) const;
  std::deque<std::string> m_clickedLinks;  // under m_mutex
  std::function<void(const std::string&)> m_opener;  // under m_mutex
};
