// The library keeps every text in GBK, as its files and its callers expect;
// the source keeps its literals in UTF-8, so they are converted once, on first use.
#pragma once

#include <string>
#include <string_view>

namespace zelkova {

// The GBK form of a UTF-8 literal. The returned pointer stays valid for the
// life of the process; a text that does not convert is returned unchanged.
const char* Gbk(const char* utf8);

// Converts between UTF-8 and GBK; false when a byte sequence does not convert.
bool Utf8ToGbk(std::string_view in, std::string& out);
bool GbkToUtf8(std::string_view in, std::string& out);

}  // namespace zelkova
