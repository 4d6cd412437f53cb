// The colouring of formula text and the editor's log.
#include <gtest/gtest.h>

#include <memory>

#include "ScriptEdit.h"

namespace {

using zelkova::dialogs::CTWScriptEdit;

// These have to match what SetupFormulaFormat sets, since the tests compare exact colours.
// Keywords of the second list are also bold, those of the first are not.
const Color kPlain = Color::Rgb(0, 0, 0), kComment = Color::Rgb(0, 128, 0), kNumber = Color::Rgb(0, 0, 255),
            kString = Color::Rgb(255, 0, 0), kFirst = Color::Rgb(255, 128, 0), kSecond = Color::Rgb(255, 0, 255);

// The script gets a bare pointer to the edit, which this struct owns. Members are destroyed in
// reverse order, so the script goes first.
struct Colouring {
  std::shared_ptr<CDuiRichEdit> edit = std::make_shared<CDuiRichEdit>(nullptr, nullptr);
  CTWScriptEdit script;
  Colouring() {
    script.Attach(edit.get());
    script.SetupFormulaFormat();
    script.AddFirstKeywords(" CLOSE OPEN VOL ");
    script.AddSecondKeywords(" MA EMA REF ");
  }
  void Set(const std::string& text) {
    edit->SetTitle(text);
    script.ColourAll();
  }
};

TEST(ScriptEdit, ColoursTokensAndFixesKeywordCase) {
  struct Case {
    const char* text;
    const char* shown;  // after the case fix
    // A byte offset, not a character count: in "名称:close;" the two characters take three bytes
    // each and the colon one, so the keyword starts at 7.
    size_t at;
    Color color;
    bool bold;
  } cases[] = {
      {"close", "CLOSE", 0, kFirst, false},
      {"x:ma(c,5);", "x:MA(c,5);", 2, kSecond, true},
      {"CLOSE1+1", "CLOSE1+1", 0, kPlain, false},   // only starts like a keyword
      {"'a' x", "'a' x", 1, kComment, false},         // the apostrophe starts a comment
      {"\"abc\r\nx", "\"abc\r\nx", 3, kString, false},  // an open string ends with its line
      {"\"abc\r\nx", "\"abc\r\nx", 6, kPlain, false},
      {"1.5E3+x", "1.5E3+x", 4, kNumber, false},     // one number token
      {"/*ma close*/x", "/*ma close*/x", 5, kComment, false},
      {"a // close", "a // close", 6, kComment, false},
      {"名称:close;", "名称:CLOSE;", 7, kFirst, false},
  };
  for (const Case& c : cases) {
    // A fresh edit for each case, so no colour or bold is left over from the one before.
    Colouring col;
    col.Set(c.text);
    EXPECT_EQ(col.edit->GetTitle(), c.shown) << c.text;
    // For the open string, offset 3 is the "c" before the line break and offset 6 the "x" after
    // it.
    EXPECT_EQ(col.edit->GetStyleAt(c.at).color, c.color) << c.text << " at " << c.at;
    EXPECT_EQ(col.edit->GetStyleAt(c.at).bold, c.bold) << c.text;
  }
}

TEST(ScriptEdit, ColoursTheWholeOfALongText) {
  Colouring col;
  std::string text;
  while (text.size() < 4090) text += "x:=1;\r\n";
  // The loop stops after 585 lines of 7 bytes, so the keyword fills bytes 4095 to 4099 and lies
  // across the 4096 mark.
  text += "close";
  col.Set(text);
  // The case fix doesn't change the length, so offsets taken from the typed text still hold.
  EXPECT_EQ(col.edit->GetTitle().substr(text.size() - 5), "CLOSE");
  EXPECT_EQ(col.edit->GetStyleAt(text.size() - 1).color, kFirst);
  EXPECT_EQ(col.edit->GetStyleAt(3).color, kNumber);
}

TEST(ScriptEdit, AnEditColoursTheLinesItTouched) {
  Colouring col;
  col.Set("x:=1;\r\ny:=2;");
  // An empty selection at the end, so the typing is appended and replaces nothing.
  col.edit->SetSelection(col.edit->GetTitle().size(), col.edit->GetTitle().size());
  ASSERT_TRUE(col.edit->ApplyTyping("+vol", false));
  const std::string text = col.edit->GetTitle();
  // The test reports the change itself, giving the byte range of the new text: "+vol" lies from 12
  // to 16.
  col.script.OnTextChange(text.size() - 4, text.size());
  EXPECT_EQ(col.edit->GetTitle(), "x:=1;\r\ny:=2;+VOL");
  EXPECT_EQ(col.edit->GetStyleAt(text.size() - 1).color, kFirst);
}

}  // namespace
