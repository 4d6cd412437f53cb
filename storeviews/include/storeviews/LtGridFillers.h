// The listing store's views on grids: rows, cells and the row buttons (placed
// by skin image name) of the main window's listing area, its fund panel and
// group filter, and the lists of the address manager and the detail dialog.
// Rows go in at the top, so a list handed over in ascending order shows
// newest first. Texts from the server go into cells as they are, never
// through a format.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/CriticalSection.h"
#include "session/LtViews.h"
#include "storeviews/LtControls.h"

class CLtDataStore;

class CLtGridFillers : public CLtStoreViews {
 public:
  // The store gives the session's text tables.
  explicit CLtGridFillers(CLtDataStore& store) : m_store(store) {}

  // The main window's listing controls by name; a later entry replaces an earlier one.
  void RegisterControl(const std::string& name, std::shared_ptr<CLtControl> control);
  std::shared_ptr<CLtControl> FindControl(const std::string& name);
  // The registered control of that name when it is a grid; null otherwise.
  std::shared_ptr<CLtGrid> FindGrid(const std::string& name);

  void FillOrderGrid(const std::vector<stuLtOrderRow>& orders) override;
  void FillCounterOfferGrid(const std::vector<stuLtOrderRow>& orders) override;
  void FillTradeGrid(const std::vector<stuLtOrderRow>& holders) override;
  void FillDeliveryGrid(const std::vector<stuLtDeliveryRow>& deliveries, int64_t userId) override;
  void FillListingRow(const stuLtListingRow& listing) override;
  void FillGoodsQuoteRow(int index, const stuLtGoodsQuote& quote, const std::string& groupName) override;
  void AddGoodsRow(const stuLtGoods& goods, const std::string& groupName) override;
  void AddFundFlowRow(const stuFundFlow& flow) override;
  void AddInOutRow(const stuLtInOutFund& record) override;
  void UpdateInOutRow(const stuLtInOutFund& record) override;
  void FillFundPanel(const stuLtUserFund& fund, int displayMode) override;
  void FillGroupFilter(const std::vector<std::string>& groupNames) override;
  void ClearGrid(const std::string& name) override;
  void ResetQuoteGrid(const std::string& name) override;

 private:
  static void AddOrderRow(CLtGrid& grid, const stuLtOrderRow& order);
  static void AddCounterOfferRow(CLtGrid& grid, const stuLtOrderRow& order);
  static void AddHolderRow(CLtGrid& grid, const stuLtOrderRow& order);
  static void AddDeliveryRow(CLtGrid& grid, const stuLtDeliveryRow& delivery, int64_t userId);
  void FillInOutRow(CLtGrid& grid, int row, const stuLtInOutFund& record);

  CLtDataStore& m_store;
  base::CriticalSection m_cs;  // a leaf: guards the registry and the listing rows' count
  std::map<std::string, std::shared_ptr<CLtControl>> m_mapControl;
  int m_nListingRows = 0;
};

// The store's fillers on the main window of this store, installed with the
// first control registered; the store keeps them.
CLtGridFillers& LtGridFillersOf(CLtDataStore& store);

// A combo box of a listing dialog: one item per goods group, in ascending id
// order, its value the position counting from 0; no item is selected.
void FillGoodsGroupCombo(CLtCombo* combo, CLtDataStore& store);

// What the listing dialogs show of the store's answers on their grids, found
// by name ("Addr_Info", "Order_HJ"); a dialog without the grid shows nothing.
class CLtGridDialog : public CLtDialog {
 public:
  virtual CLtGrid* FindGrid(const std::string&) { return nullptr; }
  void ShowAddresses(const std::vector<stuLtAddress>& addresses) override;
  void ShowDickerOffers(const std::vector<stuLtOrder>& offers, bool canAccept) override;
};
