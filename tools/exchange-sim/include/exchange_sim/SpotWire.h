// The spot book's records as the core schema carries them.
#pragma once

#include <cstdint>
#include <string>

#include "exchange_sim/SpotBook.h"

namespace QX::TRADE::OUTSTRUCT_PROTO {
// Bare declarations are enough for the references below; a caller that creates one of these
// messages needs the generated schema header too.
class OutOrder;
class OutUserFund;
class OutUserFundFlow;
class OutInOutFund;
}  // namespace QX::TRADE::OUTSTRUCT_PROTO

namespace exsim {

// The uid is an argument of its own because the book's records carry no account number.
void FillSpotOrder(QX::TRADE::OUTSTRUCT_PROTO::OutOrder& out, int64_t uid,
                   const SpotRecord& record);
void FillSpotFund(QX::TRADE::OUTSTRUCT_PROTO::OutUserFund& out, int64_t uid,
                  const SpotFunds& funds);
void FillSpotFlow(QX::TRADE::OUTSTRUCT_PROTO::OutUserFundFlow& out, int64_t uid,
                  const SpotFundFlow& flow);
void FillSpotTransfer(QX::TRADE::OUTSTRUCT_PROTO::OutInOutFund& out, int64_t uid,
                      const SpotTransfer& transfer);

}  // namespace exsim
