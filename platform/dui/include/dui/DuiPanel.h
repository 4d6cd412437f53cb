// "div": a container that can load a layout into itself.
#pragma once

#include "dui/ControlBase.h"

class CDuiPanel : public CControlBase {
 public:
  using CControlBase::CControlBase;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Replaces the children by those of the named layout; false when the
  // layout is unknown or unreadable.
  BOOL LoadXmlFile(const std::string& layoutName);
};
