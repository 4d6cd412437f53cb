// CTWScriptEdit colours a script in a styled edit as it is typed: comments,
// strings, numbers and two keyword lists each in their own colour and weight,
// keywords rewritten in the letter case of their list. CLabel is a status text
// whose colour, height and weight change at run time.
#pragma once

#include <string>

#include "dui/DuiRichEdit.h"
#include "dui/DuiText.h"

namespace zelkova::dialogs {

class CTWScriptEdit {
 public:
  // The edit the colouring works on; it stays the toolkit's.
  void Attach(CDuiRichEdit* edit) { m_edit = edit; }
  CDuiRichEdit* Edit() const { return m_edit; }

  void SetCaseMatching(int caseSensitive) { m_caseSensitive = caseSensitive != 0; }
  void SetLineCommentChars(char first, char second);
  void SetCommentWord(const char* word) { m_commentWord = word ? word : ""; }
  void SetStringDelimiters(const char* delimiters) { m_delimiters = delimiters ? delimiters : ""; }
  // A list starts with a space and has a space after every keyword.
  void AddFirstKeywords(const char* list);
  void AddSecondKeywords(const char* list);
  void SetCommentStyle(Color c, int bold) { m_comment = {c, bold != 0}; }
  void SetNumberStyle(Color c, int bold) { m_number = {c, bold != 0}; }
  void SetStringStyle(Color c, int bold) { m_string = {c, bold != 0}; }
  void SetFirstKeywordStyle(Color c, int bold) { m_first = {c, bold != 0}; }
  void SetSecondKeywordStyle(Color c, int bold) { m_second = {c, bold != 0}; }
  // The editor's set-up: case-insensitive keywords fixed to the list's case,
  // the double quote for strings, the apostrophe for line comments.
  void SetupFormulaFormat();

  // Colours bytes [start, end) of the text, the whole text when it is longer
  // than any buffer would be: nothing is left uncoloured.
  void ColourRange(size_t start, size_t end);
  // From the start of the line holding start to the end of the line holding end.
  void ColourLines(size_t start, size_t end);
  void ColourAll();
  // A person changed [from, to): the lines it touched are coloured again.
  void OnTextChange(size_t from, size_t to) { ColourLines(from, to); }

 private:
  // The list's own form of the word when it is in the list (searched with
  // spaces around it), else empty.
  std::string FindKeyword(const std::string& searchForm, const std::string& listForm, const std::string& word) const;

  CDuiRichEdit* m_edit = nullptr;
  bool m_caseSensitive = false;
  bool m_fixCase = true;
  char m_commentChars[2] = {1, 0};
  std::string m_commentWord;
  std::string m_delimiters = "\"";
  std::string m_firstList, m_firstSearch, m_secondList, m_secondSearch;
  DuiTextStyle m_plain{Color::Rgb(0, 0, 0), false};
  DuiTextStyle m_comment{Color::Rgb(0, 128, 0), false};
  DuiTextStyle m_number{Color::Rgb(0, 0, 255), false};
  DuiTextStyle m_string{Color::Rgb(255, 0, 0), false};
  DuiTextStyle m_first{Color::Rgb(255, 128, 0), false};
  DuiTextStyle m_second{Color::Rgb(255, 0, 255), true};
};

class CLabel {
 public:
  void Attach(CDuiText* text) { m_text = text; }
  CLabel& SetLabelColor(Color c);
  CLabel& SetLabelBold(int bold);
  CLabel& SetLabelHeight(int size);
  CLabel& SetText(const std::string& utf8);
  // The skin font the label's height and weight name ("zk13b": 13 pixels, bold).
  std::string FontName() const;

 private:
  void ApplyFont();
  CDuiText* m_text = nullptr;
  int m_height = 12;
  bool m_bold = false;
};

}  // namespace zelkova::dialogs
