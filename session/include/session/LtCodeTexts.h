// What the listing market shows for its one-character codes. A code is
// compared as a number: 0 is the schema's unset value, not the character '0'.
// Some texts come from the skin's string table (MONEYIN, MONEYOUT, SUMSWAP,
// CHARGE, FundsType1, FundsType2); without a shell they are empty.
#pragma once

#include <string>

class CSessionShell;

// '1' 挂牌 … '6' 改单; any other code 未知.
std::string GetListingOperationText(int listingType);
// 买方/卖方/未知 followed by the operation text.
std::string GetListingSideText(int direction, int listingType);
std::string GetLtOrderStatusText(int status);
std::string GetLtDeliveryStatusText(int status);
// Empty for a code the table does not hold.
std::string GetLtFundFlowTypeText(int type, CSessionShell* shell);
// The business type and state of a bank record as the grid "Order6_GP" shows them.
std::string GetLtInOutTypeCell(int type, CSessionShell* shell);
std::string GetLtInOutStatusCell(int status);
// The business type and state as the answer's message names them.
std::string GetLtInOutTypeMessage(int type, CSessionShell* shell);
std::string GetLtInOutStatusMessage(int status);
