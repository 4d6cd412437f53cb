// Whether a request went out: the immediate result of every typed command.
// A window shows a failure at once (SendFailureText), so that a dead link is
// never mistaken for a slow answer.
#pragma once

#include <string>

enum class E_SendResult {
  Sent,       // the frame is queued on the link
  NoLink,     // the session has no link hub (nothing was ever connected)
  LinkDown,   // the link is not connected
  NotQueued,  // the link is up but could not take the frame
  NotBuilt,   // the request could not be turned into a frame
};

inline bool IsSent(E_SendResult result) { return result == E_SendResult::Sent; }

// What the person is told when a request to the trade server did not go out,
// with what to do about it; empty for a sent request.
std::string SendFailureText(E_SendResult result);
// The same for a request to the quote server.
std::string QuoteSendFailureText(E_SendResult result);
