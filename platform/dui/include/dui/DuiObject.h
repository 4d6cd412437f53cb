// The common base of dialogs and controls: a name, a unique id and the
// attribute setter through which layouts and program code configure them.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dui/DuiDefs.h"

class CDlgBase;
class CControlBase;

// A layout element as read from the skin: tag, attributes in document
// order and children.
struct DuiXmlNode {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<DuiXmlNode> children;
  std::string Attr(const std::string& name, const std::string& def = "") const;
  bool HasAttr(const std::string& name) const;
};

class CDuiObject {
 public:
  CDuiObject();
  virtual ~CDuiObject();
  CDuiObject(const CDuiObject&) = delete;
  CDuiObject& operator=(const CDuiObject&) = delete;

  UINT GetID() const { return m_uID; }
  std::string GetName() const;
  void SetName(const std::string& name);

  // Sets one attribute; false when the object does not know it. Safe from any thread.
  virtual bool SetAttribute(const std::string& name, const std::string& value);

  // The dialog this object belongs to (itself for a dialog), or null.
  virtual CDlgBase* GetOwnerDialog() const = 0;
  // The next object up: a control's parent control or dialog; null for a dialog.
  virtual CDuiObject* GetParentObject() const = 0;

 protected:
  // Guards the object's own state. A leaf: while it is held the toolkit
  // takes no other lock and calls no program code.
  mutable std::mutex m_mutex;

 private:
  const UINT m_uID;
  std::string m_strName;
  static std::atomic<UINT> s_nextId;
};

// Attribute value helpers shared by the controls.
namespace DuiAttr {
bool ParseBool(const std::string& v);
int ParseInt(const std::string& v, int def = 0);
// "RRGGBB", "AARRGGBB", "#RRGGBB" or "r,g,b[,a]"; nullopt-like flag when unreadable.
bool ParseColor(const std::string& v, Color& out);
}  // namespace DuiAttr
