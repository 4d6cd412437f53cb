// Texts at the wire's edge: the trade and quote links carry GBK (CP936) bytes,
// the program holds UTF-8.
#pragma once

#include <string>

// GBK bytes as UTF-8; a byte sequence that is not GBK becomes U+FFFD.
std::string FromWireText(const std::string& gbk);
// UTF-8 as GBK bytes; a character GBK lacks becomes '?'.
std::string ToWireText(const std::string& utf8);
