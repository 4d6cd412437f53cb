// The contact addresses the trader keeps on the exchange: the list
// ("dlg_AddrManage", 地址管理) with a default, change and delete button per
// row, and the editor ("dlg_AddAddr", 地址编辑) that adds (100025) or changes
// (100027) one. Deleting sends 100029. The exchange's answers refill the list.
#pragma once

#include <string>

#include "dialogs/LtDialogHandler.h"

class CDuiAddrManageDlg : public CLtDialogHandler {
 public:
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int AddAddress();
  void ModifyAddress(const std::string& name);
  void SetDefaultAddress(const std::string& name);
  void DeleteAddress(const std::string& name);
};

class CDuiAddAddrDlg : public CLtDialogHandler {
 public:
  // "0" for a new address, else the decimal id of the one to change.
  explicit CDuiAddAddrDlg(std::string id = "0") : m_strId(std::move(id)) {}
  void OnInit() override;
  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                       LPARAM lParam) override;
  int SubmitAddress();

 private:
  std::string m_strId;
};
