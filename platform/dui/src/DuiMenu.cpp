#include "dui/DuiMenu.h"

#include <algorithm>

#include "DuiInternal.h"
#include "MenuItems.h"
#include "dui/DuiSystem.h"
#include "dui/DuiText.h"

namespace {

constexpr char kMenuBody[] = "menu.body";

// Routes a chosen item to the owner's window and closes the menu.
class CMenuHandler : public CDuiHandler {
 public:
  CMenuHandler(CDlgBase* menu, CControlBase* owner) : m_menu(menu), m_owner(owner) {}
  LRESULT OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != MSG_BUTTON_UP) return 0;
    m_menu->ShowWindow(SW_HIDE);
    if (m_owner) {
      auto chain = DuiInternal::ChainOf(m_owner);
      DuiInternal::DeliverToChain(chain, uID, name, msg, wParam, lParam);
    }
    // A chosen menu is done: its window and this handler go (the handler
    // once this call returns).
    DuiSystem::RemoveDialog(m_menu);
    DuiSystem::RemoveHandler(this);
    return 1;
  }

 private:
  CDlgBase* m_menu;
  CControlBase* m_owner;
};

}  // namespace

CDuiMenu::CDuiMenu() = default;

CDuiMenu::~CDuiMenu() = default;

void CDuiMenu::SetItemDisable(const std::string& itemName, BOOL bDisable) { m_disabled[itemName] = bDisable != 0; }

BOOL CDuiMenu::LoadXmlFile(const std::string& layoutName, CDlgBase* pParentDlg, CPoint point, UINT) {
  DuiXmlNode root;
  if (!DuiSystem::LoadLayout(layoutName, root)) return FALSE;
  CDlgBase* wnd = DuiSystem::CreateDialogByName(layoutName, pParentDlg);
  if (!wnd) return FALSE;
  // The generic load kept the menu's own element; the window is rebuilt as
  // a panel of items that takes the keyboard.
  wnd->GetRoot()->RemoveAllControls();
  auto* body = new CDuiMenuPanel(wnd, wnd->GetRoot());
  body->SetName(kMenuBody);
  body->SetPositionText("0,0,-0,-0");
  body->SetAttribute("crframe", "8A919C");
  wnd->GetRoot()->AddControl(body);
  int y = 2, width = DuiAttr::ParseInt(root.Attr("width"), 140), itemHeight = DuiAttr::ParseInt(root.Attr("item-height"), 26);
  for (const auto& item : root.children) {
    if (item.tag != "item" && item.tag != "separator") continue;
    const bool sep = item.tag == "separator" || item.Attr("type") == "separator";
    const int h = sep ? 6 : itemHeight;
    CControlBase* c = sep ? static_cast<CControlBase*>(new CDuiText(wnd, body)) : new CDuiMenuItem(wnd, body);
    for (const auto& [k, v] : item.attrs) c->SetAttribute(k, DuiSystem::ExpandStringRefs(v));
    c->SetPositionText("2," + std::to_string(y) + ",-2," + std::to_string(y + h));
    auto it = m_disabled.find(item.Attr("name"));
    if (it != m_disabled.end()) c->SetDisable(it->second ? TRUE : FALSE);
    body->AddControl(c);
    y += h;
  }
  // A menu opened near a screen edge opens toward the inside so that all of it shows.
  CRect screen = DuiSystem::GetScreenRect();
  int height = y + 2;
  int left = std::max(screen.left, std::min(point.x, screen.right - width));
  int top = std::max(screen.top, std::min(point.y, screen.bottom - height));
  wnd->MoveWindow(left, top, width, height);
  wnd->SetTopMost(true);
  wnd->SetPopup(true);
  wnd->SetFocusControl(body);
  DuiSystem::AddHandler(wnd, new CMenuHandler(wnd, m_pOwner), "", TRUE);
  m_pWnd = wnd;
  return TRUE;
}

void CDuiMenu::ShowWindow(int nCmdShow) {
  if (m_pWnd) m_pWnd->ShowWindow(nCmdShow);
}

std::vector<DuiMenuItem> CDuiMenu::GetItems() const {
  std::vector<DuiMenuItem> out;
  CControlBase* body = m_pWnd ? m_pWnd->GetControl(kMenuBody) : nullptr;
  if (!body) return out;
  for (auto& c : body->GetChildren()) {
    auto* f = dynamic_cast<CControlBaseFont*>(c.get());
    if (!f) continue;
    out.push_back({c->GetName(), f->GetTitle(), c->GetDisable() != 0, dynamic_cast<CDuiMenuItem*>(c.get()) == nullptr});
  }
  return out;
}
