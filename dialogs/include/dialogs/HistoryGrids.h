// The rows of the history answers in the history dialogs' grids: documents
// (trades), fund flow and money in and out, newest answer replacing the last.
// Both history dialogs fill their tabs with these.
#pragma once

#include <string>
#include <vector>

#include "session/FundRecords.h"
#include "session/OrderRecords.h"

class CLtGrid;
class CLtDataStore;
class CSessionShell;

// 合同号, 品种, 商品代码, 商品名称, 交易类型, 成交价格, 成交数量, 定金, 手续费,
// 应收货款, 应付货款, 成交时间, 质量标准; names come from the listing store.
void FillHistoryOrders(CLtGrid& grid, const std::vector<stuOrder>& orders, CLtDataStore& store);
// 流水号, 业务类型, 发生金额, 余额, 时间.
void FillHistoryFundFlows(CLtGrid& grid, const std::vector<stuUserFundFlow>& flows,
                          CSessionShell* shell);
// 流水号, 类型, 金额, 状态, 申请时间.
void FillHistoryInOut(CLtGrid& grid, const std::vector<stuUserInOutFund>& records,
                      CSessionShell* shell);
