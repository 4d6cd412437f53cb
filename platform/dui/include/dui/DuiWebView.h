// "webview": stands in for the web-view engine; it keeps its address and
// draws it, so layouts and code that use one work unchanged.
#pragma once

#include "dui/ControlBase.h"

class CDuiWebView : public CControlBaseFont {
 public:
  using CControlBaseFont::CControlBaseFont;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Navigate(const std::string& url);
  std::string GetURL() const;
};
