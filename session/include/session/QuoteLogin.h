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
