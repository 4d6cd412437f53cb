/*
 * Reads an id text with the trade frame's user id parser.
 */
#include "session/IdText.h"

#include "TradeFrame.h"

int64_t ParseIdText(std::string_view text) { return ParseTradeUserId(text); }
