/*
 * Turns formula text into tokens, one per call to Next, and settles what a name means at the
 * moment it is read. An undotted name is tried as keyword, built-in, stored formula and then
 * variable, so an earlier kind hides a later one. Variables collect in a table that later mentions
 * read and UpdateVariable changes. Tokens point into a name pool that Reset frees, while the input
 * is borrowed from the caller and must outlive the scan. Reset has to come before SetInput, since
 * it also drops the input, and SetInput alone keeps the line number, names and variables.
 */
#include "Scanner.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "FormulaStore.h"
#include "FuncTable.h"
#include "Tokens.h"

namespace zelkova {
namespace {

bool IsAsciiNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsAsciiNameChar(unsigned char c) { return IsAsciiNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The second byte may be an ASCII letter or a backslash, so a pair has to be consumed whole;
// stepping one byte would misread its second half.
bool IsGbkPair(unsigned char a, unsigned char b) {
  return a >= 0x80 && a <= 0xFE && ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE));
}

std::string Lowered(const char* text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Word {
  const char* text;
  int token;
};

// Keywords and style words; a name is one of them only when it is the whole word.
const Word kWords[] = {
    {"and", tok::kAnd},          {"or", tok::kOr},
    {"if", tok::kIf},            {"iff", tok::kIf},
    {"ifn", tok::kIfn},          {"enterlong", tok::kEnterLong},
    {"exitlong", tok::kExitLong}, {"entershort", tok::kEnterShort},
    {"exitshort", tok::kExitShort}, {"return", tok::kReturn},
    {"colorred", 270},           {"colorblue", 271},
    {"colorgreen", 272},         {"colorcyan", 273},
    {"colorblack", 274},         {"colormagenta", 275},
    {"colorbrown", 276},         {"colorlightgray", 277},
    {"colordarkgray", 278},      {"colorlightblue", 279},
    {"colorlightgreen", 280},    {"colorlightcyan", 281},
    {"colorlightred", 282},      {"colorlightmagenta", 283},
    {"coloryellow", 284},        {"colorwhite", 285},
    {"defaultkcolor", 286},      {"default", 287},
    {"volstick", 288},           {"colorstick", 289},
    {"circledot", 290},          {"nodraw", 291},
};

}  // namespace

// Pointers handed out by Pool dangle after this, including those in tokens and variables the
// caller still holds. The formula from SetFormula stays set.
void CQTFX::Reset() {
  pool_.clear();
  poolIndex_.clear();
  vars_.clear();
  varIndex_.clear();
  input_ = "";
  pos_ = 0;
  line_ = 1;
  tokenText_.clear();
  tokenStart_ = 0;
}

void CQTFX::SetInput(const char* text) {
  input_ = text ? text : "";
  pos_ = 0;
}

// The first spelling wins: once "Close" is pooled, asking for "CLOSE" returns "Close". Each copy
// has its own heap block, so growth of the pool's vector leaves earlier pointers valid.
const char* CQTFX::Pool(const char* text) {
  std::string key = Lowered(text);
  auto it = poolIndex_.find(key);
  if (it != poolIndex_.end()) return it->second;
  size_t n = std::strlen(text);
  auto copy = std::make_unique<char[]>(n + 1);
  std::memcpy(copy.get(), text, n + 1);
  const char* p = copy.get();
  pool_.push_back(std::move(copy));
  poolIndex_.emplace(std::move(key), p);
  return p;
}

// A name the scanner has not yet met is ignored, not added.
void CQTFX::UpdateVariable(const stuVarItem& item) {
  auto it = varIndex_.find(Lowered(item.name));
  if (it != varIndex_.end()) vars_[it->second] = item;
}

bool CQTFX::NameStartAt(size_t at) const {
  unsigned char c = static_cast<unsigned char>(input_[at]);
  if (IsAsciiNameStart(c)) return true;
  return c != 0 && IsGbkPair(c, static_cast<unsigned char>(input_[at + 1]));
}

// Runs of ASCII characters and GBK pairs may alternate within one name. Digits only continue an
// ASCII run: ma5 is one name, but a 5 directly after a GBK pair ends the name before it.
size_t CQTFX::NameEnd(size_t at) const {
  for (;;) {
    unsigned char c = static_cast<unsigned char>(input_[at]);
    if (IsAsciiNameStart(c)) {
      while (IsAsciiNameChar(static_cast<unsigned char>(input_[at]))) ++at;
    } else if (c != 0 && IsGbkPair(c, static_cast<unsigned char>(input_[at + 1]))) {
      at += 2;
    } else {
      return at;
    }
  }
}

int CQTFX::Next(stuParseValue& value) {
  for (;;) {
    tokenStart_ = pos_;
    tokenText_.clear();
    const unsigned char c = static_cast<unsigned char>(input_[pos_]);
    // The lookahead is read only when c is not the terminator, so it never goes past the end of
    // the text.
    const unsigned char d = c ? static_cast<unsigned char>(input_[pos_ + 1]) : 0;
    if (c == 0) return tok::kEnd;
    if (c == '\n') {
      ++line_;
      ++pos_;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      ++pos_;
      continue;
    }
    if (c == '/' && d == '*') {
      pos_ += 2;
      while (input_[pos_] && !(input_[pos_] == '*' && input_[pos_ + 1] == '/')) {
        if (input_[pos_] == '\n') ++line_;
        ++pos_;
      }
      // An unclosed comment has run to the terminator, which must not be stepped over; the next
      // round then returns the end token.
      if (input_[pos_]) pos_ += 2;
      continue;
    }
    if (NameStartAt(pos_)) return ScanName(value);
    if (IsDigit(c) || (c == '.' && IsDigit(d))) return ScanNumber(value);
    if (c == '"' || c == '\'') {
      size_t j = pos_ + 1;
      // Line breaks are held back until the closing quote is found. After an unclosed quote the
      // same bytes are scanned again, and would otherwise be counted twice.
      int lines = 0;
      while (input_[j] && static_cast<unsigned char>(input_[j]) != c) {
        if (input_[j] == '\n') ++lines;
        // A backslash takes the next byte with it, so an escaped quote does not close the text.
        // Both stay in the token, as do the outer quotes.
        if (input_[j] == '\\' && input_[j + 1]) {
          if (input_[j + 1] == '\n') ++lines;
          ++j;
        }
        ++j;
      }
      if (!input_[j]) {  // never closed: the quote alone is skipped
        ++pos_;
        continue;
      }
      tokenText_.assign(input_ + pos_, j + 1 - pos_);
      pos_ = j + 1;
      line_ += lines;
      value.text = Pool(tokenText_.c_str());
      return tok::kText;
    }
    struct Op {
      const char* text;
      int token;
    };
    // The first match wins, so := must stand before : and == before =; otherwise := would come out
    // as a colon and an equals sign.
    static const Op kOps[] = {{"&&", tok::kAnd}, {"||", tok::kOr},     {"<=", tok::kLe},     {">=", tok::kGe},
                              {"==", tok::kEq},  {"!=", tok::kNe},     {":=", tok::kAssign}, {"^p", tok::kParamDef},
                              {"^t", tok::kParamType}, {"=", tok::kEq}, {":", tok::kColon}};
    for (const Op& op : kOps) {
      size_t n = std::strlen(op.text);
      if (std::strncmp(input_ + pos_, op.text, n) == 0) {
        tokenText_.assign(op.text, n);
        pos_ += n;
        return op.token;
      }
    }
    // These bytes serve as their own token numbers. c cannot be zero here, which matters because
    // strchr would also find the terminator.
    if (std::strchr("<>;,().!-+*/%", c)) {
      tokenText_.assign(1, static_cast<char>(c));
      ++pos_;
      return c;
    }
    ++pos_;  // any other byte is skipped without a word
  }
}

int CQTFX::ScanNumber(stuParseValue& value) {
  size_t at = pos_;
  const char* s = input_;
  double v = 0;
  // Without a hexadecimal digit after it, 0x is no prefix: the number is 0 and the x starts a
  // name.
  if (s[at] == '0' && s[at + 1] == 'x' && IsHex(static_cast<unsigned char>(s[at + 2]))) {
    at += 2;
    while (IsHex(static_cast<unsigned char>(s[at]))) ++at;
    v = std::strtod(std::string(s + pos_, at - pos_).c_str(), nullptr);  // strtod reads 0x as hexadecimal
  } else if (s[at] == '0' && IsDigit(static_cast<unsigned char>(s[at + 1]))) {
    while (IsDigit(static_cast<unsigned char>(s[at]))) ++at;  // a leading zero reads as decimal
    v = std::atof(std::string(s + pos_, at - pos_).c_str());
  } else {
    if (s[at] == '0') {
      ++at;
    } else {
      while (IsDigit(static_cast<unsigned char>(s[at]))) ++at;
    }
    if (s[at] == '.') {
      ++at;
      while (IsDigit(static_cast<unsigned char>(s[at]))) ++at;
    }
    // Converting a cut copy keeps atof to the digits scanned here. On the input itself it would
    // read 1e5 as 100000, whereas the scanner yields 1 and then the name e5.
    v = std::atof(std::string(s + pos_, at - pos_).c_str());
  }
  tokenText_.assign(s + pos_, at - pos_);
  pos_ = at;
  value.number = static_cast<float>(v);
  return tok::kNumber;
}

int CQTFX::Keyword(const std::string& word, stuParseValue& value) {
  for (const Word& w : kWords) {
    if (word != w.text) continue;
    // The signal words and return also carry a new series variable, one more entry at each
    // occurrence. emplace keeps the index of the first, so lookups and UpdateVariable stay with
    // that one. The range test needs these token numbers to stay adjacent.
    if (w.token >= tok::kEnterLong && w.token <= tok::kReturn) {
      value = stuParseValue{};
      value.var.state = kVarNew;
      value.var.name = Pool(word.c_str());
      value.var.value.type = kTypeSeries;
      vars_.push_back(value.var);
      varIndex_.emplace(word, vars_.size() - 1);
    }
    return w.token;
  }
  return -1;
}

int CQTFX::ScanName(stuParseValue& value) {
  size_t end = NameEnd(pos_);
  // Only one dot is joined, and only if a name follows it directly: a.b.c gives a.b, a dot and c,
  // while ma.5 gives ma and the number .5.
  bool dotted = input_[end] == '.' && NameStartAt(end + 1);
  if (dotted) end = NameEnd(end + 1);
  tokenText_.assign(input_ + pos_, end - pos_);
  pos_ = end;
  if (!dotted) {
    int kw = Keyword(tokenText_, value);
    if (kw >= 0) return kw;
    const char* name = Pool(tokenText_.c_str());
    value = stuParseValue{};
    return Classify(name, kKindIndicator, value);
  }
  const char* whole = Pool(tokenText_.c_str());
  value = stuParseValue{};
  stuDotted parts{};
  parts.whole = whole;
  size_t start = 0;
  // For system.kdj the dot is at 6, giving "system"; the next part starts at 7 and ends at the
  // size, 10, giving "kdj"; start is then 11 and the loop ends.
  while (start <= tokenText_.size() && parts.count < 5) {
    size_t dot = tokenText_.find('.', start);
    if (dot == std::string::npos) dot = tokenText_.size();
    CopyField(parts.parts[parts.count], sizeof parts.parts[0], tokenText_.substr(start, std::min<size_t>(dot - start, 29)).c_str());
    ++parts.count;
    start = dot + 1;
  }
  int kind = kKindIndicator;
  const char* formulaName = parts.parts[0];
  static const struct {
    const char* word;
    int kind;
  } kKindWords[] = {{"system", kKindTrading}, {"condition", kKindCondition}, {"fivek", kKindFiveColour}, {"function", kKindFunction}};
  // A kind word in front moves the formula's name to the second part. Otherwise the first part
  // names an indicator formula.
  for (const auto& kw : kKindWords)
    if (strcasecmp(parts.parts[0], kw.word) == 0) {
      kind = kw.kind;
      formulaName = parts.parts[1];
    }
  const char* pooled = Pool(formulaName);
  // The formula being compiled is not looked up under its own name, so such a name becomes a
  // variable instead of a call to itself.
  bool self = formula_ && strcasecmp(pooled, formula_->name) == 0;
  stuFormula* f = self ? nullptr : FindFormula(kind, pooled);
  if (f) {
    value.formula = f;
    value.dotted = parts;
    value.value.type = kTypeNumber;
    return tok::kFormulaName;
  }
  // A dotted name that is no formula reference is a variable of its own.
  return ClassifyVariable(whole, value);
}

int CQTFX::Classify(const char* name, int kind, stuParseValue& value) {
  if (const stuFuncEntry* e = FindFunc(name)) {
    value.func = e;
    value.value.type = e->signature[0];
    return tok::kFuncName;
  }
  bool self = formula_ && strcasecmp(name, formula_->name) == 0;
  if (!self)
    if (stuFormula* f = FindFormula(kind, name)) {
      value.formula = f;
      value.value.type = kTypeNumber;
      return tok::kFormulaName;
    }
  return ClassifyVariable(name, value);
}

int CQTFX::ClassifyVariable(const char* name, stuParseValue& value) {
  std::string key = Lowered(name);
  auto it = varIndex_.find(key);
  if (it != varIndex_.end()) {
    // The token gets a copy, so a later UpdateVariable does not reach tokens already returned.
    value.var = vars_[it->second];
    return tok::kVarName;
  }
  // A name is entered at first sight, before any assignment; kVarNew is what tells the caller that
  // it has no definition yet.
  value.var = stuVarItem{kVarNew, name, stuValue{kTypeNumber, 0, nullptr, nullptr}};
  vars_.push_back(value.var);
  varIndex_.emplace(std::move(key), vars_.size() - 1);
  return tok::kVarName;
}

}  // namespace zelkova
