/*
 * Shows one HTML page held in memory. Navigate reads a local file or makes up a notice page, and
 * SetHtml swaps it in. The page, the scroll position and the scroll bar state are shared under
 * m_pageMutex, the link opener and the clicked links under m_mutex. Web addresses are not loaded
 * here: a clicked one is queued, a posted input follows it, and OnInput hands it to the opener.
 * Scrolling and hit tests first lay the page out for the current rect.
 */
#include "dui/DuiWebView.h"
#include "base/Trim.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DuiInternal.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"
#include "web/HtmlPage.h"

namespace {

constexpr int kLinePixels = 20;

// Works character by character, so the ampersands it writes are not escaped again.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsWebAddress(const std::string& url) {
  auto lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool HasScheme(const std::string& url) {
  auto colon = url.find(':');
  // A colon at position 1 is a drive letter, so "C:\a.html" is a path, while "mailto:x" has a
  // scheme. A slash before the colon, as in "a/b:c", also makes it a path.
  return colon != std::string::npos && colon > 1 && url.find('/') > colon;
}

std::string NoticePage(const std::string& heading, const std::string& detail, const std::string& link = "") {
  std::string html = "<html><body style=\"font-size:14px;color:#333333\"><p><b>" + Escape(heading) + "</b></p><p>" +
                     Escape(detail) + "</p>";
  if (!link.empty()) html += "<p><a href=\"" + Escape(link) + "\">" + Escape(link) + "</a></p>";
  return html + "</body></html>";
}

}  // namespace

CDuiWebView::CDuiWebView(CDlgBase* pParentDlg, CDuiObject* pParent) : CControlBaseFont(pParentDlg, pParent) {}

CDuiWebView::~CDuiWebView() = default;

bool CDuiWebView::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "url") {
    Navigate(std::string(base::Trim(value)));
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiWebView::Navigate(const std::string& url) {
  // The address is kept as the title, even when the page cannot be opened. GetURL returns it, and
  // OnPlatformClick resolves relative links against it.
  SetTitle(url);
  if (url.empty()) {
    SetHtml("");
    return;
  }
  if (IsWebAddress(url)) {
    SetHtml(NoticePage("此页面需要在浏览器中查看", "点击下面的地址,在浏览器中打开:", url));
    return;
  }
  std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
  if (HasScheme(path)) {
    SetHtml(NoticePage("无法打开页面", "不支持这种地址: " + url));
    return;
  }
  std::filesystem::path file(path);
  // Relative paths start at the program's folder, not the working directory. The two are joined as
  // plain text, which counts on the folder ending in a separator.
  if (file.is_relative()) file = DuiSystem::GetExePath() + path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    DuiSystem::WriteLog(1, "web view: cannot read %s", file.string().c_str());
    SetHtml(NoticePage("无法打开页面", "找不到文件 " + path + ",请检查程序目录是否完整。"));
    return;
  }
  std::ostringstream os;
  os << in.rdbuf();
  SetHtml(os.str(), file.parent_path().string());
}

std::string CDuiWebView::GetURL() const { return GetTitle(); }

// The new page is built before the lock and the old one destroyed after it, so painting does not
// wait for either. Empty html leaves no page, and the control is then plain white.
void CDuiWebView::SetHtml(const std::string& html, const std::string& baseFolder) {
  auto page = html.empty() ? nullptr : std::make_unique<CHtmlPage>(html, baseFolder);
  std::unique_ptr<CHtmlPage> old;
  {
    std::lock_guard lk(m_pageMutex);
    old = std::move(m_page);
    m_page = std::move(page);
    m_nScrollTop = 0;
  }
  UpdateControl();
}

std::string CDuiWebView::GetPageTitle() const {
  std::lock_guard lk(m_pageMutex);
  return m_page ? m_page->Title() : std::string();
}

void CDuiWebView::SetLinkOpener(std::function<void(const std::string&)> opener) {
  std::lock_guard lk(m_mutex);
  m_opener = std::move(opener);
}

// Call with m_pageMutex held. The height is known only after the layout, so that comes first. The
// bar's width is always left out, so the text does not reflow when the bar appears.
DuiScrollRange CDuiWebView::RangeLocked(const CRect& rc) const {
  if (!m_page) return {};
  m_page->Layout(rc.Width() - DuiScrollBar::kSize, rc.Height());
  return {m_page->Height(), rc.Height(), m_nScrollTop};
}

CRect CDuiWebView::GetScrollBarRect() const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_pageMutex);
  if (!RangeLocked(rc).Overflows()) return {};
  return {rc.right - DuiScrollBar::kSize, rc.top, rc.right, rc.bottom};
}

bool CDuiWebView::ScrollLines(int nLines) {
  CRect rc = GetRect();
  {
    std::lock_guard lk(m_pageMutex);
    if (!m_page) return false;
    // A negative count scrolls up: from 30, three lines up would be -30 and ends at 0.
    m_nScrollTop = std::clamp(m_nScrollTop + nLines * kLinePixels, 0, RangeLocked(rc).MaxPos());
  }
  UpdateControl();
  return true;
}

int CDuiWebView::GetScrollTop() const {
  std::lock_guard lk(m_pageMutex);
  return m_nScrollTop;
}

std::string CDuiWebView::LinkAt(int x, int y) const {
  const CRect rc = GetRect();
  std::lock_guard lk(m_pageMutex);
  if (!m_page) return {};
  // Called for its layout alone, so that the link positions match the current width.
  RangeLocked(rc);
  // Turns control coordinates into page ones: with rc.top 100 and the page scrolled by 40, y 130
  // is 70 down the page.
  return m_page->LinkAt(x - rc.left, y - rc.top + m_nScrollTop);
}

void CDuiWebView::OnLButtonDown(const DuiInput& in, std::vector<DuiEvent>&) {
  // GetScrollBarRect takes m_pageMutex itself, so it has to run before the lock below.
  const CRect rc = GetRect(), bar = GetScrollBarRect();
  {
    std::lock_guard lk(m_pageMutex);
    int pos;
    if (!m_bar.Press(bar, RangeLocked(rc), kLinePixels, in.x, in.y, pos)) return;
    m_nScrollTop = pos;
  }
  UpdateControl();
}

void CDuiWebView::OnLButtonUp(const DuiInput&, std::vector<DuiEvent>&) {
  std::lock_guard lk(m_pageMutex);
  m_bar.EndDrag();
}

void CDuiWebView::OnMouseMove(const DuiInput& in) {
  const CRect rc = GetRect(), bar = GetScrollBarRect();
  {
    std::lock_guard lk(m_pageMutex);
    int pos;
    if (!m_bar.Drag(bar, RangeLocked(rc), in.x, in.y, pos)) return;
    m_nScrollTop = pos;
  }
  UpdateControl();
}

bool CDuiWebView::OnMouseWheel(const DuiInput& in) {
  return ScrollLines((in.key == 0 ? -3 : 3) * std::max(in.count, 1));
}

bool CDuiWebView::OnKeyDown(const DuiInput& in, std::vector<DuiEvent>&) {
  // A page is one line less than fits, which keeps a line in view for the reader: a height of 400
  // gives 19.
  const int page = std::max(1, GetRect().Height() / kLinePixels - 1);
  switch (in.key) {
    case DuiKey::Up: return ScrollLines(-1);
    case DuiKey::Down: return ScrollLines(1);
    case DuiKey::PageUp: return ScrollLines(-page);
    case DuiKey::PageDown: return ScrollLines(page);
    // Far more lines than needed, clamped to the top by ScrollLines; times 20 pixels it still fits
    // an int.
    case DuiKey::Home: return ScrollLines(-1000000);
    case DuiKey::End: return ScrollLines(1000000);
    default: return false;
  }
}

DuiCursor CDuiWebView::GetCursor(int x, int y) const {
  if (GetScrollBarRect().PtInRect(x, y)) return DuiCursor::Arrow;
  const std::string link = LinkAt(x, y);
  return link.empty() || link[0] == '#' ? DuiCursor::Arrow : DuiCursor::Hand;
}

void CDuiWebView::OnPlatformClick(int x, int y, std::vector<DuiEvent>&) {
  if (GetScrollBarRect().PtInRect(x, y)) return;
  CRect rc = GetRect();
  const std::string link = LinkAt(x, y);
  if (link.empty() || link[0] == '#') return;
  if (IsWebAddress(link)) {
    // The browser is the program's to start: the address waits for the loop thread.
    {
      std::lock_guard lk(m_mutex);
      // Stored before the input is posted, so OnInput finds it when that input arrives.
      m_clickedLinks.push_back(link);
    }
    DuiInput in;
    in.kind = DuiInput::Kind::LButtonUp;
    in.x = x - rc.left;
    in.y = y - rc.top;
    DuiInternal::PostControlInput(this, in);
    return;
  }
  // Another local page of the same folder; any other address goes nowhere.
  if (HasScheme(link)) return;
  std::filesystem::path current = GetURL().rfind("file://", 0) == 0 ? GetURL().substr(7) : GetURL();
  // Normalised first, so that steps back inside the path cancel out: "a/../b.html" becomes
  // "b.html" and passes, while "a/../../b.html" becomes "../b.html" and is turned away below.
  std::filesystem::path next = std::filesystem::path(link).lexically_normal();
  if (next.is_absolute() || next.empty() || *next.begin() == "..") return;
  Navigate((current.parent_path() / next).string());
}

// The input is only a wake-up call and its contents are ignored. The swap hands each link over
// once, and the opener runs without the lock, so it may call back into this control. With no
// opener set, the waiting links are dropped.
void CDuiWebView::OnInput(const DuiInput&) {
  std::deque<std::string> links;
  std::function<void(const std::string&)> opener;
  {
    std::lock_guard lk(m_mutex);
    links.swap(m_clickedLinks);
    opener = m_opener;
  }
  if (!opener) return;
  for (const auto& l : links) opener(l);
}

void CDuiWebView::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  canvas.FillRect(gfx::Brush::Solid(Color::Rgb(255, 255, 255)), DuiInternal::ToRectF(rc));
  std::lock_guard lk(m_pageMutex);
  if (!m_page) return;
  // Also lays the page out for this rect, which has to happen before it is drawn.
  const DuiScrollRange range = RangeLocked(rc);
  m_page->Draw(canvas, rc.left, rc.top - m_nScrollTop, DuiInternal::ToRectF(rc));
  m_bar.Paint(canvas, {rc.right - DuiScrollBar::kSize, rc.top, rc.right, rc.bottom}, range, true);
}
