// The amount a person types into the funds dialogs: read strictly (digits,
// at most two decimals, no locale, no exponent) into hundredths, and shown
// in Chinese capital numerals built from the same digits, so what is sent
// is what the capital numerals show.
#pragma once

#include <cstdint>
#include <string>

enum class E_AmountCheck {
  Ok,
  Empty,       // nothing typed
  NotPositive, // zero, negative, or no number at all
  Malformed,   // a number followed by other characters, or more than two decimals
  TooLarge,    // more than 4294967295
};

struct stuAmount {
  E_AmountCheck eCheck = E_AmountCheck::Empty;
  int64_t iHundredths = 0;  // valid when eCheck is Ok
};

// The largest amount the exchange takes, in whole units.
inline constexpr int64_t kMaxAmountUnits = 4294967295LL;

stuAmount ParseAmount(const std::string& text);

// The refusal a dialog shows for a failed check; empty for Ok. An empty
// amount reads as zero unless emptyHasOwnText.
std::string AmountRefusal(E_AmountCheck check, bool emptyHasOwnText);

// "1001" gives 壹仟零壹元整, "10010.5" 壹万零壹拾元伍角, "0.05" 元零角伍分.
// An integer part with a character other than a digit gives "遇到非数字!",
// one of more than ten digits "金额过大!".
std::string FormatCapitalAmount(const std::string& text);
