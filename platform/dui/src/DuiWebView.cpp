#include "dui/DuiWebView.h"
#include "base/Trim.h"

bool CDuiWebView::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "url") {
    Navigate(std::string(base::Trim(value)));
    return true;
  }
  return CControlBaseFont::SetAttribute(name, value);
}

void CDuiWebView::Navigate(const std::string& url) { SetTitle(url); }

std::string CDuiWebView::GetURL() const { return GetTitle(); }
