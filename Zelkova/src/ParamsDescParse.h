// Parameter descriptions (ParamsDesc.tch): one line per parameter, lines joined
// by CR LF, each "prefix" "Param#" d "suffix"; the prefix is shown before the
// parameter's value box, the suffix behind its spin button, d (one byte) is skipped.
#pragma once

#include <memory>
#include <string>

namespace zelkova {

class CParamsDescParse {
 public:
  virtual ~CParamsDescParse() = default;

  // 1 when the text holds "Param#" and every line does (a final CR LF allowed).
  static int IsValidDesc(const char* text);
  // Removes every leading and trailing `c` in place; returns `text`.
  static char* TrimChar(char* text, char c);
  // Trims spaces, then wraps the text in double quotes where missing and where
  // the buffer of `size` bytes has room.
  static void QuoteText(char* buf, int size);
  // Trims spaces, then double quotes, in place.
  static void UnquoteText(char* text);

  // Keeps an unquoted copy of a valid description: 1; otherwise 0, nothing kept.
  int SetDesc(const char* value);
  // Line i (0-based) into buf; 0 when it is missing or needs more than size bytes.
  int GetLine(int i, char* buf, int size) const;
  // The text of line i before "Param#"; 0 when the line has none.
  int GetPrefix(int i, char* buf, int size) const;
  // The text of line i after "Param#" and the one byte after it; 0 when it has none.
  int GetSuffix(int i, char* buf, int size) const;

 private:
  bool Line(int i, std::string& out) const;
  std::unique_ptr<std::string> desc_;
};

}  // namespace zelkova
