// The numbers the windows read from texts (user ids, order, delivery and
// address numbers) as the trade heads read them.
#pragma once

#include <cstdint>
#include <string_view>

// A signed 64-bit decimal number; 0 while the text is empty or not a number.
int64_t ParseIdText(std::string_view text);
