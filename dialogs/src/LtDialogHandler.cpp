/*
 * Gives the dialogs their common tools: reading and writing controls by name, the address fields,
 * refusal messages and the modal run itself. SetDialog attaches the window and builds the view;
 * before that, the control helpers find nothing and the Show methods drop their data. Answers for
 * an open dialog come in through the Show methods and are passed on to the view. RunLtDialog ties
 * a handler to the data store for the length of the run when asked to.
 */
#include "dialogs/LtDialogHandler.h"

#include "dialogs/AddrDlgs.h"
#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiSystem.h"
#include "dui/ModalHandler.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "storeviews/DuiLtViews.h"

CLtDialogHandler::CLtDialogHandler() : m_pStore(CLtDataStore::GetInstance()) {}

CLtDialogHandler::~CLtDialogHandler() = default;

void CLtDialogHandler::SetDialog(CDlgBase* dlg) {
  m_pDlg = dlg;
  m_view = std::make_unique<CDuiLtDialog>(dlg);
}

CWindowPost* CLtDialogHandler::Window() { return m_view ? m_view->Window() : nullptr; }

void CLtDialogHandler::ShowRequestDone() {
  if (m_view) m_view->ShowRequestDone();
}

void CLtDialogHandler::ShowApplyDone() {
  if (m_view) m_view->ShowApplyDone();
}

void CLtDialogHandler::ShowStepDone() {
  if (m_view) m_view->ShowStepDone();
}

void CLtDialogHandler::ShowAddresses(const std::vector<stuLtAddress>& addresses) {
  if (m_view) m_view->ShowAddresses(addresses);
}

void CLtDialogHandler::ShowDickerOffers(const std::vector<stuLtOrder>& offers, bool canAccept) {
  if (m_view) m_view->ShowDickerOffers(offers, canAccept);
}

CLtGrid* CLtDialogHandler::FindGrid(const std::string& name) {
  return m_view ? m_view->FindGrid(name) : nullptr;
}

// Combo boxes and edits are tried before the general font control, so their edit text is returned
// instead of a title. A missing control gives the same empty string as an empty field; HasControl
// tells the two apart.
std::string CLtDialogHandler::Text(const std::string& name) const {
  CControlBase* control = m_pDlg != nullptr ? m_pDlg->GetControl(name) : nullptr;
  if (auto* combo = dynamic_cast<CDuiComboBox*>(control)) return combo->GetEditText();
  if (auto* edit = dynamic_cast<CDuiEdit*>(control)) return edit->GetShownEditText();
  if (auto* font = dynamic_cast<CControlBaseFont*>(control)) return font->GetTitle();
  return std::string();
}

// Returns false when the name is unknown or the control cannot hold a title.
bool CLtDialogHandler::SetText(const std::string& name, const std::string& text) const {
  auto* control =
      dynamic_cast<CControlBaseFont*>(m_pDlg != nullptr ? m_pDlg->GetControl(name) : nullptr);
  if (control == nullptr) return false;
  control->SetTitle(text);
  return true;
}

bool CLtDialogHandler::HasControl(const std::string& name) const {
  return m_pDlg != nullptr && m_pDlg->GetControl(name) != nullptr;
}

bool CLtDialogHandler::Checked(const std::string& name) const {
  auto* check =
      dynamic_cast<CDuiCheckButton*>(m_pDlg != nullptr ? m_pDlg->GetControl(name) : nullptr);
  return check != nullptr && check->GetCheck();
}

void CLtDialogHandler::Enable(const std::string& name, bool enable) const {
  if (CControlBase* control = m_pDlg != nullptr ? m_pDlg->GetControl(name) : nullptr)
    control->SetDisable(!enable);
}

void CLtDialogHandler::Close() const {
  // The end message is posted, so the button handler that called this can finish before the
  // message is processed.
  if (m_pDlg != nullptr) m_pDlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
}

// Returns 0 so that a button handler can show the reason and leave in one statement.
int CLtDialogHandler::Refuse(const std::string& text) const {
  DuiSystem::MessageBox(m_pDlg, text, "提示", MB_OK, 370, 200);
  return 0;
}

void CLtDialogHandler::RaiseTopmost() const {
  if (m_pDlg == nullptr) return;
  m_pDlg->SetTopMost(true);
  m_pDlg->SetForegroundWindow();
  m_pDlg->BringWindowToTop();
}

void CLtDialogHandler::FillDefaultAddress() const {
  const int64_t id = m_pStore->Session().UserCopy().iDefAddrId;
  const std::optional<stuLtAddress> address = m_pStore->FindAddress(id, true);
  // Without a default address the three fields keep what they held.
  if (!address) return;
  SetText("Gp_DZ", address->szAddress);
  SetText("Gp_LXR", address->szContactPerson);
  SetText("Gp_DH", address->szTel);
}

bool CLtDialogHandler::OpenAddressManager() const {
  const bool ran = RunLtDialog("dlg_AddrManage", new CDuiAddrManageDlg(), true);
  // The refill runs whatever the manager returned, since the default may have changed there. When
  // a default exists, it overwrites text typed in the address fields.
  FillDefaultAddress();
  return ran;
}

std::string CLtDialogHandler::AddressInfo() const {
  // The order is address, contact, telephone. Empty parts keep their colons, so three empty fields
  // give "::".
  return Text("Gp_DZ") + ":" + Text("Gp_LXR") + ":" + Text("Gp_DH");
}

// The layout name is also the key in the store's registry, so registering and unregistering have
// to use the same one. With registered false, neither hook touches the store.
bool RunLtDialog(const std::string& layout, CLtDialogHandler* handler, bool registered) {
  CLtDataStore* store = CLtDataStore::GetInstance();
  return RunModalHandler(
      layout, nullptr, handler,
      [&](CLtDialogHandler& h) {
        if (registered) store->RegisterDialog(layout, &h);
      },
      // From here no answer the store posts reaches the handler; the registry
      // waits for a call in flight before the handler goes.
      [&](CLtDialogHandler&) {
        if (registered) store->UnregisterDialog(layout);
      });
}
