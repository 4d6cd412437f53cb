// The base of every trading-panel page: a registry of the page's controls,
// looked up once by skin name when the page is bound, and the helpers every
// page repeats (texts of registered controls, typed numbers, the identity of
// a request). A control the layout lacks is never registered, and every use
// of it is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "base/SameCode.h"
#include "dui/ControlBase.h"
#include "session/SendResult.h"

class CDuiGridCtrl;
class CDuiHandler;
class CDlgBase;
class CSlDataStore;

class CPubCtrlPack {
 protected:
  std::map<std::string, CControlBase*> m_mapCtrl;   // the page's controls by skin name
  std::map<std::string, CControlBase*> m_mapCtrl2;  // kept for pages that pair controls
};

class CNodeBase : public CPubCtrlPack {
 public:
  virtual ~CNodeBase() = default;
  // Registers the page's controls and sets their first states.
  virtual void InitCtrls() {}
  // Deletes every row of the named grid, when the page has it.
  virtual void ClearList(const std::string& name);
  // Empties the named grid and lets `fill` add the rows, all under the grid's
  // row lock so no reader sees half a list; nothing when the grid is missing.
  void RefillGrid(const std::string& name, const std::function<void()>& fill) const;

  // Owner, parent window and store are set once by the page binding.
  void Bind(CDuiHandler* owner, CDlgBase* parent, CSlDataStore* store);
  void AddCtrl(const std::string& name);

  // The registered control of that name and kind; null when it is missing.
  template <class T>
  T* Ctrl(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_csCtrl);
    auto it = m_mapCtrl.find(name);
    return it == m_mapCtrl.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
  bool HasCtrl(const std::string& name) const { return Ctrl<CControlBase>(name) != nullptr; }
  // The title of a registered text, edit, button or combobox ("" when missing);
  // for an editable combobox the text as typed.
  std::string GetText(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text) const;
  void SetColor(const std::string& name, uint32_t argb) const;
  void SetDisabled(const std::string& name, bool disabled) const;

  CSlDataStore* Store() const { return m_pStore; }
  CDlgBase* ParentWnd() const { return m_pParentWnd; }
  // A yes/no question to the user over the main window: true on yes.
  bool Confirm(const std::string& text) const;
  // A notice to the user over the main window, titled 提示.
  void Tell(const std::string& text) const;
  // True when the request went out; otherwise the user is told why.
  bool Sent(E_SendResult result) const;
  // Rebuilds the drop-down list of a goods-code box with every goods whose
  // code, name or initials begin with the text, goods of kind '2' left out.
  void RebuildCodeList(const std::string& box, const std::string& text) const;
  // The page step of a goods-code box: while the window is active, a typed
  // text other than the form's last code rebuilds the drop-down list; while
  // it is not, an edit left open with its list closed is ended.
  void TypeAhead(const std::string& box, const std::string& lastCode, bool windowActive) const;
  // Sends a new order (200035) from a code box, a price and a quantity edit
  // after the optional question; -1 when the goods code is unknown, else 0,
  // with `sent` telling whether it went out.
  int SubmitOrder(const std::string& box, const std::string& priceEdit, const std::string& qtyEdit, char direction,
                  bool& sent) const;
  // Readies a registered date picker: today's date, enabled or not.
  void InitDatePicker(const std::string& name, bool enabled) const;
  // A picker's date as "%Y-%m-%d"; empty when the picker is missing.
  std::string GetDateText(const std::string& name) const;
  // Enables both pickers of a history query exactly when its 当前 radio is
  // missing or not selected.
  void EnableHistoryPickers(const std::string& currentRadio, const std::string& startPicker,
                            const std::string& endPicker) const;
  // Whether the radio exists and is selected.
  bool IsRadioChecked(const std::string& name) const;
  // The dates of a history query. A missing picker leaves its text empty and
  // counts as the earliest date. A start after the end (compared as dates) is
  // refused with "开始日期必须小于等于结束日期." and false.
  bool ReadDateRange(const std::string& startPicker, const std::string& endPicker, std::string& begin,
                     std::string& end) const;
  // iUid and iOperatorId of a request: the member id for a trader account
  // (user type 'C'), else the session's user id; the operator is the user.
  void Identity(int64_t& uid, int64_t& operatorId) const;

 protected:
  CDuiHandler* m_pOwner = nullptr;
  CDlgBase* m_pParentWnd = nullptr;
  CSlDataStore* m_pStore = nullptr;

 private:
  mutable std::mutex m_csCtrl;  // the registry; a leaf, nothing is called under it
};

// iUid and iOperatorId of an issue-market request made through the store's
// session; both 0 without one.
void SlRequestIdentity(const CSlDataStore* store, int64_t& uid, int64_t& operatorId);

// Inserts a row of the cells, first column first, at `row` under the grid's
// row lock; the new row's index.
int InsertGridRow(CDuiGridCtrl& grid, int row, std::span<const std::string> cells);

// Takes the code a form refreshes for as the last one under its lock; true
// when it is another goods than the last (codes compare as SameCode does).
bool TakeNewCode(std::mutex& cs, std::string& last, const std::string& code);

// A typed number: the whole text (blanks around it allowed) must be one
// finite decimal number; false for anything else, the empty text included.
bool ParseTypedNumber(const std::string& text, double& value);

// A typed count: the whole text (blanks around it allowed) must be a whole
// number, with an optional sign, that fits in 64 bits; false for anything else.
bool ParseTypedCount(const std::string& text, int64_t& value);
