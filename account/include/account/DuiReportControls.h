// The page controls of the skin: "RepShow" (the customer report) and
// "PrintCTC" (the delivery order). Each holds a CReportPage, lays it out at
// its own width and paints only the part its scroll area shows; the owner
// sets the content from its own thread.
#pragma once

#include <mutex>
#include <string>

#include "account/ReportPage.h"
#include "dui/DuiPanel.h"

class CDuiPageControl : public CDuiPanel {
 public:
  using CDuiPanel::CDuiPanel;
  // The page under the control's lock.
  template <class F>
  auto WithPage(F&& f) {
    std::lock_guard<std::mutex> lock(m_pageLock);
    return f(m_page);
  }
  // Lays the page out at the control's width and stretches the control to
  // the page's height (position "1,1,-15,h"); returns the height.
  int LayoutPage();
  void DrawControl(gfx::Canvas& canvas, const CRect& rc) override;

 protected:
  virtual int LayoutAt(CReportPage& page, int width) = 0;
  virtual gfx::Color PageColor() const = 0;

 private:
  std::mutex m_pageLock;
  CReportPage m_page;
};

class CDuiReportShow : public CDuiPageControl {
 public:
  using CDuiPageControl::CDuiPageControl;
  static std::string GetTag() { return "RepShow"; }
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent);
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Whether the agency line shows (attribute "AgentCode" above 0).
  bool ShowsAgency() const { return m_showAgency; }
  // The picture without the page colour, encoded by its extension; true only when written.
  bool SaveImage(const std::string& path);

 protected:
  int LayoutAt(CReportPage& page, int width) override { return page.LayoutReport(width); }
  gfx::Color PageColor() const override { return gfx::Color::Rgb(188, 188, 188); }

 private:
  bool m_showAgency = false;
};

class CDuiPrintContract : public CDuiPageControl {
 public:
  using CDuiPageControl::CDuiPageControl;
  static std::string GetTag() { return "PrintCTC"; }
  static CControlBase* CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent);
  // On white; true only when written.
  bool SavePng(const std::string& path);

 protected:
  int LayoutAt(CReportPage& page, int width) override { return page.LayoutContract(width); }
  gfx::Color PageColor() const override { return gfx::Color::Rgb(255, 255, 255); }
};

// Puts both tags into the toolkit's control factory; once per toolkit.
void RegisterReportControls();
