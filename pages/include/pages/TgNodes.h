// The pages of the custody tree 托管: the custody application 托管申请
// (CTgNode1), its query 托管申请查询 (CTgNode2) and the listing fee
// payment 支付挂牌费 (CTgNode3).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "pages/NodeBase.h"
#include "session/sl/SlListRecords.h"
#include "session/sl/SlRecords.h"

class CTgNode1 : public CNodeBase {
 public:
  static CTgNode1* GetInstance();
  static constexpr const char* kGrid = "Tg_Node1_lst";

  void InitCtrls() override;
  // One plan row; a plan of a goods the store does not know adds none.
  int FillList(const stuEntrustPlan& plan, int row);
  void FillPlans(const std::vector<stuEntrustPlan>& plans);
  void ResetGoodsComb();
  void AddGoodsComb(const stuSlGoods& goods);
  void FillWareHouseComb(const stuWareHouse& wareHouse, int number);
  void ClearWareHouseComb();
  void QueryPlan();
  int OnListClick(int row);
  void DoSubmit();
  void ClearForm();

 private:
  CTgNode1() = default;
};

class CTgNode2 : public CNodeBase {
 public:
  static CTgNode2* GetInstance();
  static constexpr const char* kGrid = "Tg_Node2_lst";

  void InitCtrls() override;
  void DoQuery();
  // Sends the cancel of one application (200005); nothing for a number below 1.
  void CancelApply(int64_t applyId);
  int FillList(const stuEntrustApply& apply, int row);
  void FillApplies(const std::vector<stuEntrustApply>& applies);
  void ResetGoodsComb();
  void AddGoodsComb(const stuSlGoods& goods, int number);
  void FillWareHouseComb(const stuWareHouse& wareHouse, int number);
  void ClearWareHouseComb();
  // The audit state a filter item value stands for; 0 (no filter) outside 1..10.
  static int AuditStateOf(const std::string& value);

 private:
  CTgNode2() = default;
};

class CTgNode3 : public CNodeBase {
 public:
  static CTgNode3* GetInstance();
  static constexpr const char* kGrid = "Tg_Node3_lst";

  void InitCtrls() override;
  // Asks for the unpaid orders of the goods box's code, or of every goods.
  void DoQuery(int all);
  int FillList(const stuEntrustApply& apply, int row);
  void FillOrders(const std::vector<stuEntrustApply>& orders);
  void ResetGoodsComb();
  void AddGoodsComb(const stuSlGoods& goods, int number);
  int OnListClick(int row);
  void DoSubmit();
  int64_t OrderId() const { return m_iOrderId.load(); }

 private:
  CTgNode3() = default;

  std::atomic<int64_t> m_iOrderId{0};  // the order the submit pays
};

// The name of a custody record's goods (the store's when the record has none)
// and of its warehouse (the id when the store does not know it).
std::string CustodyGoodsName(CSlDataStore* store, const stuEntrustApply& apply);
std::string CustodyWareHouseName(CSlDataStore* store, const stuEntrustApply& apply);
