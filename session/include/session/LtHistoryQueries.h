// The listing market's record tabs: each asks for the current records with a
// head-only frame or, with its history button selected, for the records of a
// date range. Also the two trade senders of the market stores, whose head
// carries the user id as a 64-bit number.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "session/SendResult.h"

class CDataProcess;

namespace google::protobuf {
class MessageLite;
}

struct stuLtHistoryTab {
  int iTab;
  const char* szHistoryButton;
  const char* szStartPicker;
  const char* szEndPicker;
  int iCurrentQuery;  // head only
  int iHistoryQuery;  // with LTOutLtOrderQueryReq
};

// The tabs 1 orders, 2 trades, 3 deliveries, 5 fund flow, 6 funds in and out,
// 7 counter-offer orders; null for any other number.
const stuLtHistoryTab* FindLtHistoryTab(int tab);

// The main window's controls as the queries read them.
class CLtQueryControls {
 public:
  virtual ~CLtQueryControls() = default;
  // Empty when the radio button does not exist, else whether it is selected.
  virtual std::optional<bool> IsSelected(const std::string& name) = 0;
  // Empty when the date picker does not exist, else its full time.
  virtual std::optional<std::time_t> PickerTime(const std::string& name) = 0;
  // A box "提示" of 370 × 200 over the main window.
  virtual void ShowBox(const std::string& text) = 0;
};

// One tab's query: 0 when the start date lies after the end date (nothing is
// sent), else 1. A query that could not go out is told in a box.
int QueryLtHistory(CDataProcess& session, CLtQueryControls& controls, const stuLtHistoryTab& tab);

// A store's head-only request; stamps the trade request tick.
E_SendResult SendLtTradeHead(CDataProcess& session, int msgId);
// A store's request with its message; stamps the trade request tick when asked.
E_SendResult SendStoreTradeRequest(CDataProcess& session, int msgId,
                                   const google::protobuf::MessageLite* body, bool stampTick);
