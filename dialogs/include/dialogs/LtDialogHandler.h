// What every listing dialog's handler shares: the toolkit dialog it drives,
// the listing store, reading and writing its controls by name, the refusal
// box, and the listing store's answers posted to the open dialog (which reach
// the dialog's own controls through CDuiLtDialog, on the dialog's thread).
#pragma once

#include <memory>
#include <string>

#include "dui/DuiHandler.h"
#include "session/LtViews.h"

class CLtGrid;

class CDlgBase;
class CDuiLtDialog;
class CLtDataStore;
struct stuLtAddress;

class CLtDialogHandler : public CDuiHandler, public CLtDialog {
 public:
  CLtDialogHandler();
  ~CLtDialogHandler() override;

  // Set by the opener before the modal run.
  void SetDialog(CDlgBase* dlg);
  CDlgBase* Dialog() const { return m_pDlg; }

  CWindowPost* Window() override;
  void ShowRequestDone() override;
  void ShowApplyDone() override;
  void ShowStepDone() override;
  void ShowAddresses(const std::vector<stuLtAddress>& addresses) override;
  void ShowDickerOffers(const std::vector<stuLtOrder>& offers, bool canAccept) override;
  // A grid of the dialog by name; null when it has none.
  CLtGrid* FindGrid(const std::string& name);

 protected:
  // The shown text of an edit, text or combo box; empty when it is missing.
  std::string Text(const std::string& name) const;
  // Sets the title of the control; false when it is missing.
  bool SetText(const std::string& name, const std::string& text) const;
  bool HasControl(const std::string& name) const;
  bool Checked(const std::string& name) const;
  void Enable(const std::string& name, bool enable) const;
  // Ends the modal run (message 1029 with "cancel").
  void Close() const;
  // The box "提示" of 370 × 200 over the dialog; returns 0 for the caller to pass on.
  int Refuse(const std::string& text) const;
  // Topmost, raised and brought to the front.
  void RaiseTopmost() const;
  // The session's default address (unknown ids fall back to the first) into
  // the three address edits; nothing changes when no address is stored.
  void FillDefaultAddress() const;
  // Runs the address list over this dialog, then takes its default address.
  bool OpenAddressManager() const;
  // "Gp_DZ:Gp_LXR:Gp_DH" as typed.
  std::string AddressInfo() const;

  CDlgBase* m_pDlg = nullptr;
  CLtDataStore* m_pStore;

 private:
  std::unique_ptr<CDuiLtDialog> m_view;
};

// The opener pattern of every listing dialog: creates the dialog by its skin
// name, attaches the handler, registers it in the listing store under the
// skin name while it runs (when asked), runs it modally on the calling thread,
// then unregisters (waiting for a store call in flight) and frees both. The
// handler is the opener's to give: it is freed also when the dialog cannot be
// created (false).
bool RunLtDialog(const std::string& layout, CLtDialogHandler* handler, bool registered);
