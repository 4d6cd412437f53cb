#include "account/DuiReportControls.h"

#include <cstdlib>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"

int CDuiPageControl::LayoutPage() {
  CDlgBase* dlg = GetOwnerDialog();
  // The width comes from the window's layout, which may not have run yet.
  if (dlg != nullptr) dlg->LayoutControls();
  const CRect rc = GetRect();
  int width = rc.Width();
  if (const CControlBase* area = GetParentControl(); area != nullptr && width <= 0)
    width = area->GetRect().Width() - 16;
  int pageWidth = 0;
  const int h = WithPage([&](CReportPage& page) {
    const int height = LayoutAt(page, width);
    pageWidth = page.Width();
    return height;
  });
  // A page wider than the view keeps its width and scrolls sideways.
  SetPositionText(pageWidth > width ? "1,1," + std::to_string(pageWidth + 1) + "," + std::to_string(h)
                                    : "1,1,-15," + std::to_string(h));
  if (dlg != nullptr) dlg->LayoutControls();
  UpdateControl();
  return h;
}

void CDuiPageControl::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  canvas.FillRect(gfx::Brush::Solid(PageColor()),
                  gfx::RectF{float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())});
  // Only the part inside the scroll area's view is painted.
  CRect view = rc;
  if (CControlBase* parent = GetParentControl()) {
    const CRect p = parent->GetRect();
    view.top = std::max(rc.top, p.top);
    view.bottom = std::min(rc.bottom, p.bottom);
  }
  if (view.bottom <= view.top) return;
  canvas.Save();
  // The window's top-left lands where the view begins on screen.
  canvas.Translate(float(rc.left), float(view.top));
  std::lock_guard<std::mutex> lock(m_pageLock);
  m_page.Draw(canvas, gfx::RectF{0, float(view.top - rc.top), float(rc.Width()), float(view.Height())});
  canvas.Restore();
}

CControlBase* CDuiReportShow::CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent) {
  return tag == GetTag() ? new CDuiReportShow(pParentDlg, pParent) : nullptr;
}

bool CDuiReportShow::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "AgentCode") {
    m_showAgency = std::atoi(value.c_str()) > 0;
    return true;
  }
  return CDuiPageControl::SetAttribute(name, value);
}

bool CDuiReportShow::SaveImage(const std::string& path) {
  return WithPage([&](CReportPage& page) { return page.Save(path, gfx::Color::Argb(0, 0, 0, 0)); });
}

CControlBase* CDuiPrintContract::CreateByTag(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent) {
  return tag == GetTag() ? new CDuiPrintContract(pParentDlg, pParent) : nullptr;
}

bool CDuiPrintContract::SavePng(const std::string& path) {
  return WithPage([&](CReportPage& page) { return page.Save(path, gfx::Color::Rgb(255, 255, 255)); });
}

void RegisterReportControls() {
  DuiSystem::RegisterControlClass(&CDuiReportShow::GetTag, &CDuiReportShow::CreateByTag);
  DuiSystem::RegisterControlClass(&CDuiPrintContract::GetTag, &CDuiPrintContract::CreateByTag);
}
