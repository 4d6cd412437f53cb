// The notices page 系统公告 (CJyNode10, "divJyNode10"): the titles of the
// exchange's notices; a click on a row asks for that notice (200065), which
// the store shows when it arrives.
#pragma once

#include <vector>

#include "pages/NodeBase.h"
#include "session/sl/SlAccountRecords.h"

class CJyNode10 : public CNodeBase {
 public:
  static CJyNode10* GetInstance();
  static constexpr const char* kGrid = "Jy_d1_n10_lst";

  void InitCtrls() override { AddCtrl(kGrid); }
  void FillList(int row, const stuNoticeTitle& notice);
  void FillNotices(const std::vector<stuNoticeTitle>& notices);
  int OnListClick(int row);

 private:
  CJyNode10() = default;
};
