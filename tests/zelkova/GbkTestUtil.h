// Tests write their expected texts in UTF-8; the library speaks GBK.
#pragma once

#include <string>

std::string G(const char* utf8);   // UTF-8 -> GBK
std::string U(const std::string& gbk);  // GBK -> UTF-8 (for readable failure output)
