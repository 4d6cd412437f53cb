// The quote link's log-in and board packets, and the texts of the log-in
// answer that the session turns into flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kQuoteLoginSize = 45;
inline constexpr std::size_t kQuoteLoginFieldSize = 20;

// {40, type, user[20], password[20]}: each text's bytes as given, at most 20,
// zero-filled; no terminator is added when a text fills its field.
std::vector<uint8_t> BuildQuoteLoginPacket(char type, const std::string& userAnsi, const std::string& passwordAnsi);

// The board request {2, 'b', 0, 0}.
std::vector<uint8_t> BuildBoardRequest();

// Market rights from the log-in answer's text: empty (after trimming) is the
// spot market alone; else "1" spot, "2" listing, "3" issue market, in any mix.
int ParseMarketRight(const std::string& text);

// A reset flag of the log-in answer: 1 for "1" after trimming, else 0.
int IsTextOne(const std::string& text);

// A request of the issue-market store on the quote link: {payload length,
// type, payload}. In compressed mode 'h', 'i', 'l', 'p' and 't' go out as
// 'H', 'I', 'L', 'z' and 'T', every other type as 'S'.
std::vector<uint8_t> BuildSlQuoteRequest(char type, const uint8_t* payload, uint32_t length, bool compressed);
// Whether a request of the type waits for its answer before real-time lists apply.
bool MarksQuotePending(char type);
