// Goods codes and indicator names compare without regard to ASCII letter
// case; the one comparison the pages and the charts share.
#pragma once

#include <string>

bool SameCode(const std::string& a, const std::string& b);
