/*
 * Fills a panel from the layout named by its "xml" attribute. The old children are removed only
 * after the new layout has loaded, so a failed load keeps them.
 */
#include "dui/DuiPanel.h"

#include "dui/DuiSystem.h"
#include "base/Trim.h"

bool CDuiPanel::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "xml") return LoadXmlFile(std::string(base::Trim(value)));
  return CControlBase::SetAttribute(name, value);
}

BOOL CDuiPanel::LoadXmlFile(const std::string& layoutName) {
  DuiXmlNode root;
  if (layoutName.empty() || !DuiSystem::LoadLayout(layoutName, root)) return FALSE;
  RemoveAllControls();
  for (const auto& child : root.children) LoadChildNode(child);
  return TRUE;
}
