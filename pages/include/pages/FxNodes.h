// The pages of the issue tree 发行: subscription 申购 (CFxNode1), placement
// confirmation 确认配售 (CFxNode2), the subscription records 申购记录 and
// 已成交申购 (CFxNode3, CFxNode4) and the placement query 配售查询 (CFxNode5).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/sl/SlListRecords.h"
#include "session/sl/SlRecords.h"

// Name, decimals and contract unit of a subscription or placement row: the
// record's own, unless it came without a name and the store knows the goods.
struct stuRowGoods {
  std::string name;
  int decimals;
  double unit;
};
stuRowGoods RowGoods(CSlDataStore* store, const stuSlPurchase& p);

class CFxNode1 : public CNodeBase {
 public:
  static CFxNode1* GetInstance();
  static constexpr const char* kGrid = "Fx_Node1_lst";

  void InitCtrls() override;
  void ResetGoodsComb();
  void AddGoodsComb(const stuSlGoods& goods, int index);
  int FillList(const stuSlGoods& goods, int row);
  // Refills the grid and both goods boxes under the grid's row lock.
  void FillGoods(const std::vector<stuSlGoods>& goods);
  void ClearForm();
  // 1 when the row's goods filled the form.
  int OnListClick(int row);
  // The quantity goes as typed; a text that is not one finite number goes as 0
  // and the exchange judges it.
  void DoSubmit();
  // Shows only the goods of the filter box's code ("不限": all of them).
  void FilterList();
  // The largest quantity the funds subscribe at the goods' issue price and charge.
  static double MaxQuantity(const stuSlGoods& goods, double funds);

 private:
  CFxNode1() = default;
  void FillRows(const std::vector<stuSlGoods>& goods, const std::string& code);

  std::mutex m_cs;  // the last list of the store; a leaf
  std::vector<stuSlGoods> m_goods;
};

class CFxNode2 : public CNodeBase {
 public:
  // Shows the placement agreement over the parent window; true when the user agreed.
  using AgreementReader = std::function<bool(CDlgBase* parent)>;

  static CFxNode2* GetInstance();
  static constexpr const char* kGrid = "Fx_Node2_lst";
  static void SetAgreementReader(AgreementReader reader);

  void InitCtrls() override;
  int FillList(const stuSlPurchase& placement, int row);
  void FillPlacements(const std::vector<stuSlPurchase>& placements);
  void ClearForm();
  int OnListClick(int row);
  int OnButton(const std::string& name);
  // Confirms (true) or cancels the selected placement after the checks and the question.
  void SubmitPlacement(bool confirm);
  int64_t Selected() const { return m_iSelected.load(); }

 private:
  CFxNode2() = default;
  bool CheckInput(double preQuantity) const;

  std::atomic<int64_t> m_iSelected{0};  // set by a row double-click, read by the buttons
};

class CFxNode3 : public CNodeBase {
 public:
  static CFxNode3* GetInstance();
  static constexpr const char* kGrid = "Fx_Node3_lst";

  void InitCtrls() override;
  int OnRadioChange(const std::string& name);
  void DoQuery();
  int FillList(const stuSlPurchase& purchase, int row);
  void FillPurchases(const std::vector<stuSlPurchase>& purchases);
  // Sends the cancel of one subscription (200027); nothing for a number below 1.
  void CancelPurchase(int64_t purchaseId);

 private:
  CFxNode3() = default;
};

class CFxNode4 : public CNodeBase {
 public:
  static CFxNode4* GetInstance();
  static constexpr const char* kGrid = "Fx_Node4_lst";

  void InitCtrls() override;
  void DoQuery();
  int FillList(const stuSlPurchase& purchase, int row);
  void FillPurchases(const std::vector<stuSlPurchase>& purchases);

 private:
  CFxNode4() = default;
};

class CFxNode5 : public CNodeBase {
 public:
  static CFxNode5* GetInstance();
  static constexpr const char* kGrid = "Fx_Node5_lst";

  void InitCtrls() override;
  int OnRadioChange(const std::string& name);
  void DoQuery();
  int FillList(const stuSlPurchase& placement, int row);
  void FillPlacements(const std::vector<stuSlPurchase>& placements);

 private:
  CFxNode5() = default;
};
