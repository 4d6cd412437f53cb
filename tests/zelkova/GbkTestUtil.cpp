/*
 * Converts test texts between UTF-8 and GBK, returning undecodable GBK unchanged.
 */
#include "GbkTestUtil.h"

#include "GbkText.h"

std::string G(const char* utf8) {
  std::string out;
  zelkova::Utf8ToGbk(utf8, out);
  return out;
}

std::string U(const std::string& gbk) {
  std::string out;
  if (!zelkova::GbkToUtf8(gbk, out)) return gbk;
  return out;
}
