// The formula scanner: cuts the lowered compile text into tokens and decides
// what every name stands for (built-in, stored formula or variable).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ParseRecords.h"

namespace zelkova {

class CQTFX {
 public:
  CQTFX() = default;
  CQTFX(const CQTFX&) = delete;
  CQTFX& operator=(const CQTFX&) = delete;

  // Empties the name pool and the variable table; line 1.
  void Reset();
  void SetInput(const char* text);
  void SetFormula(stuFormula* f) { formula_ = f; }

  // The next token's number; its value is written into `value`.
  int Next(stuParseValue& value);

  // The pooled copy of `text` (case-insensitive), valid until the next Reset.
  const char* Pool(const char* text);
  // Overwrites the first variable of the item's name with the item.
  void UpdateVariable(const stuVarItem& item);

  int Line() const { return line_; }
  const std::string& TokenText() const { return tokenText_; }
  // Offset of the current token in the input.
  size_t TokenStart() const { return tokenStart_; }
  const char* Input() const { return input_; }

 private:
  int ScanName(stuParseValue& value);
  int ScanNumber(stuParseValue& value);
  int Classify(const char* name, int kind, stuParseValue& value);
  int ClassifyVariable(const char* name, stuParseValue& value);
  bool NameStartAt(size_t at) const;
  size_t NameEnd(size_t at) const;
  int Keyword(const std::string& word, stuParseValue& value);

  const char* input_ = "";
  size_t pos_ = 0;
  int line_ = 1;
  std::string tokenText_;
  size_t tokenStart_ = 0;
  stuFormula* formula_ = nullptr;
  std::vector<std::unique_ptr<char[]>> pool_;
  std::unordered_map<std::string, const char*> poolIndex_;
  std::vector<stuVarItem> vars_;
  std::unordered_map<std::string, size_t> varIndex_;  // first entry of each name
};

}  // namespace zelkova
