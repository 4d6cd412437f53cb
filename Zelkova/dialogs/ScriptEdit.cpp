/*
 * Splits script text into comments, strings, numbers and keywords and styles the matching byte
 * ranges of the attached edit. An edit enters through ColourLines, which widens the range to whole
 * lines and to block comments that may be affected; ColourRange then scans, corrects keyword case
 * and applies the styles. Offsets are bytes of the edit's UTF-8 title. The status label at the end
 * derives a skin font name from its height and weight.
 */
#include "ScriptEdit.h"

#include <cstdlib>
#include <vector>

#include "DialogHost.h"

namespace zelkova::dialogs {
namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Letters of a word: ASCII letters, the underscore and every byte of a
// multibyte character (Chinese names are words too).
bool IsWordStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool IsWordByte(unsigned char c) { return IsWordStart(c) || IsDigit(c); }

struct Token {
  size_t from, to;
  const DuiTextStyle* style;
};

}  // namespace

void CTWScriptEdit::SetLineCommentChars(char first, char second) {
  m_commentChars[0] = first;
  m_commentChars[1] = second;
}

// The search form is built here, so case matching has to be set before keywords are added. Lists
// are appended to, not replaced.
void CTWScriptEdit::AddFirstKeywords(const char* list) {
  m_firstList += list ? list : "";
  m_firstSearch = m_caseSensitive ? m_firstList : AsciiLower(m_firstList);
}

void CTWScriptEdit::AddSecondKeywords(const char* list) {
  m_secondList += list ? list : "";
  m_secondSearch = m_caseSensitive ? m_secondList : AsciiLower(m_secondList);
}

void CTWScriptEdit::SetupFormulaFormat() {
  SetCaseMatching(0);
  m_fixCase = true;
  SetStringDelimiters("\"");
  SetLineCommentChars('\'', 0);
  SetCommentWord("//");
}

std::string CTWScriptEdit::FindKeyword(const std::string& searchForm, const std::string& listForm,
                                       const std::string& word) const {
  // The spaces make it a whole-word search: "ma" in " EMA MA " skips EMA, matches at 4 and returns
  // the two characters from 5, "MA". This relies on both forms of the list having equal length, so
  // that positions carry over.
  std::string key = " " + (m_caseSensitive ? word : AsciiLower(word)) + " ";
  size_t at = searchForm.find(key);
  return at == std::string::npos ? std::string() : listForm.substr(at + 1, word.size());
}

void CTWScriptEdit::ColourRange(size_t start, size_t end) {
  if (!m_edit || start >= end) return;
  std::string text = m_edit->GetTitle();
  end = std::min(end, text.size());
  std::vector<Token> tokens;
  std::vector<std::pair<size_t, std::string>> caseFixes;
  size_t p = start;
  // A line comment stops at the line break or at the end of the range, whichever comes first.
  auto lineEnd = [&](size_t from) {
    size_t cr = text.find_first_of("\r\n", from);
    return std::min(cr == std::string::npos ? text.size() : cr, std::max(end, from));
  };
  while (p < end) {
    const unsigned char c = static_cast<unsigned char>(text[p]);
    // A second character of 0 means that the first alone opens a comment.
    const bool commentStart =
        c == static_cast<unsigned char>(m_commentChars[0]) &&
        (m_commentChars[1] == 0 || (p + 1 < text.size() && text[p + 1] == m_commentChars[1]));
    // A comment word that begins with a letter is not matched here; "//" is.
    const bool wordComment = !m_commentWord.empty() && text.compare(p, m_commentWord.size(), m_commentWord) == 0 &&
                             !IsWordStart(static_cast<unsigned char>(m_commentWord[0]));
    if (commentStart || wordComment) {
      size_t q = lineEnd(p);
      tokens.push_back({p, q, &m_comment});
      p = q;
    } else if (text.compare(p, 2, "/*") == 0) {
      // The block comments the formula language itself reads.
      size_t close = text.find("*/", p + 2);
      // An unclosed comment runs to the end of the text, so this token may reach past the
      // requested range.
      size_t q = close == std::string::npos ? text.size() : close + 2;
      tokens.push_back({p, q, &m_comment});
      p = q;
    } else if (m_delimiters.find(char(c)) != std::string::npos && c != 0) {
      // A line break also ends a string, so a missing quote does not colour the following lines.
      size_t q = p + 1;
      while (q < text.size() && text[q] != char(c) && text[q] != '\r' && text[q] != '\n') ++q;
      if (q < text.size() && text[q] == char(c)) ++q;
      tokens.push_back({p, q, &m_string});
      p = q;
    } else if (IsDigit(c)) {
      char* stop = nullptr;
      std::strtod(text.c_str() + p, &stop);
      // strtod decides how far a number goes, so "1.5e3" is one token; at least one byte is
      // consumed so the scan moves on.
      size_t q = std::max(p + 1, size_t(stop - text.c_str()));
      tokens.push_back({p, q, &m_number});
      p = q;
    } else if (IsWordStart(c)) {
      size_t q = p;
      while (q < text.size() && IsWordByte(static_cast<unsigned char>(text[q]))) ++q;
      std::string word = text.substr(p, q - p);
      // A word in neither list gets no token and is coloured as plain text; the first list wins
      // when both hold it.
      const DuiTextStyle* style = nullptr;
      std::string listForm = FindKeyword(m_firstSearch, m_firstList, word);
      if (!listForm.empty()) {
        style = &m_first;
      } else if (!(listForm = FindKeyword(m_secondSearch, m_secondList, word)).empty()) {
        style = &m_second;
      }
      if (style) {
        if (!m_caseSensitive && m_fixCase && listForm != word) caseFixes.emplace_back(p, listForm);
        tokens.push_back({p, q, style});
      }
      p = q;
    } else {
      ++p;
    }
  }
  // Keywords take the list's letter case; the length stays, so offsets hold.
  for (const auto& [at, form] : caseFixes) m_edit->ReplaceRange(at, at + form.size(), form);
  // Tokens are in ascending order, so the gaps between them are the plain text. For "MA(5)" with
  // MA a keyword, the tokens are [0,2) and [3,4), and [2,3) and [4,5) become plain.
  size_t plain = start;
  for (const Token& t : tokens) {
    if (t.from > plain) m_edit->SetRangeStyle(plain, t.from, m_plain);
    m_edit->SetRangeStyle(t.from, t.to, *t.style);
    plain = std::max(plain, t.to);
  }
  if (plain < end) m_edit->SetRangeStyle(plain, end, m_plain);
}

void CTWScriptEdit::ColourLines(size_t start, size_t end) {
  if (!m_edit) return;
  std::string text = m_edit->GetTitle();
  start = std::min(start, text.size());
  end = std::max(std::min(end, text.size()), start);
  // For "ab\ncd" and start 4, the break at 2 is found and the line begins at 3. Start 0 is handled
  // apart because start - 1 would wrap around.
  size_t from = start == 0 ? 0 : text.rfind('\n', start - 1);
  from = from == std::string::npos ? 0 : (start == 0 ? 0 : from + 1);
  size_t to = text.find('\n', end);
  to = to == std::string::npos ? text.size() : to;
  // A block comment may reach over the edited lines: its lines go too.
  size_t open = text.rfind("/*", from);
  // The last opening at or before the line matters if its comment is unclosed or ends beyond the
  // line's start; colouring then begins at the line that opens it.
  if (open != std::string::npos) {
    size_t close = text.find("*/", open + 2);
    if (close == std::string::npos || close + 2 > from) from = text.rfind('\n', open) == std::string::npos ? 0 : text.rfind('\n', open) + 1;
  }
  // An opening within the lines can change the meaning of everything after it, so colouring goes
  // on to the end of the text.
  if (text.find("/*", from) < to) to = text.size();
  // An empty line gives from == to; the extra byte keeps the range from being empty, and
  // ColourRange clamps it to the text.
  ColourRange(from, std::max(to, from + 1));
}

void CTWScriptEdit::ColourAll() {
  if (m_edit) ColourRange(0, m_edit->GetTitle().size());
}

// The setters return the label so calls can be chained, and without an attached text they touch no
// control.
CLabel& CLabel::SetLabelColor(Color c) {
  if (m_text) m_text->SetTextColor(c);
  return *this;
}

CLabel& CLabel::SetLabelBold(int bold) {
  m_bold = bold != 0;
  ApplyFont();
  return *this;
}

CLabel& CLabel::SetLabelHeight(int size) {
  // The height is remembered even with nothing attached; Attach itself does not apply the font.
  m_height = size;
  ApplyFont();
  return *this;
}

CLabel& CLabel::SetText(const std::string& utf8) {
  if (m_text) m_text->SetTitle(utf8);
  return *this;
}

// Height 12 without bold gives "zk12".
std::string CLabel::FontName() const { return "zk" + std::to_string(m_height) + (m_bold ? "b" : ""); }

void CLabel::ApplyFont() {
  if (m_text) m_text->SetFont(FontName());
}

}  // namespace zelkova::dialogs
