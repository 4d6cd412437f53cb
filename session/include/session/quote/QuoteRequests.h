// Bodies of the requests the client sends on the quote link. The issue-market
// store wraps them with its generic sender (which renames the type in
// compressed mode); the spot chart's 'g' goes out whole as built here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kSubscribeKeySize = 10;
inline constexpr size_t kMaxSubscribeCodes = 100;

// 'i' / 'I': {0, 0, first row (from 1), row count}.
std::array<uint8_t, 8> QuoteListRequestBody(uint16_t firstRow, uint16_t rowCount);
// 'p' / 'z': one zero byte.
std::array<uint8_t, 1> MarketSetupRequestBody();
// 'y' / 'S': the first 100 codes (program text), each in a 10-byte zero-padded
// field holding at most its first 9 bytes; empty when there is no code.
std::vector<uint8_t> SubscriptionBody(const std::vector<std::string>& codes);
// 's': the 12-byte tick head {decimals, 0, code[9]}.
std::array<uint8_t, 12> TickHeadBody(uint8_t decimals, const std::string& code);
// 'a': {code[9], 0, 0, 100}.
std::array<uint8_t, 15> StkDataRequestBody(const std::string& code);
// The whole 20-byte 'g' packet: {15, 'g', code[9], data kind, flag, period in minutes}.
std::vector<uint8_t> BuildKDataRequest(const std::string& code, int16_t kind, uint16_t flag, uint16_t period);
