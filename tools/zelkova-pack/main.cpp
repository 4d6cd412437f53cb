// zelkova-pack: builds the shipped formula folder and language file from the
// UTF-8 sources in Zelkova/content, through the library's own store and INI code.
//
//   zelkova-pack <content folder> <formula folder> <language.dat path>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FormulaFolder.h"
#include "FormulaStore.h"
#include "GbkText.h"
#include "IniParser.h"

using namespace zelkova;

namespace {

// Returns false so that it can end a condition: in "done || Fail(text)" the text is printed just
// when done is false.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "zelkova-pack: %s\n", what.c_str());
  return false;
}

// Appends to lines. Dropping the '\r' makes sources with either kind of line end read the same.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

bool ToGbk(const std::string& utf8, std::string& gbk) {
  return Utf8ToGbk(utf8, gbk) || Fail("not convertible to GBK: " + utf8);
}

// The line break goes between lines and not after the last: "a" and "b" give "a\r\nb", and no
// lines give an empty text.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

bool SetField(char* field, size_t size, const std::string& utf8, const std::string& what) {
  std::string gbk;
  if (!ToGbk(utf8, gbk)) return false;
  // The length is measured after the conversion, in the bytes that are stored, and one byte is
  // kept for the closing zero: a field of 16 takes at most 15 bytes, or seven Chinese characters
  // of two bytes each.
  if (gbk.size() >= size) return Fail(what + " too long: " + utf8);
  CopyField(field, size, gbk.c_str());
  return true;
}

// The formula file: "formula: NAME", one-line fields, "params:" and "body:"
// blocks, "end".
bool ReadFormulas(const std::string& path, stuKindLists& lists) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  // Null between formulas and set from "formula:" to "end"; this decides how each line is read.
  std::shared_ptr<stuFormula> f;
  std::map<std::string, std::string> fields;
  std::vector<std::string> params, body, *block = nullptr;
  for (const std::string& line : lines) {
    if (!f) {
      if (line.rfind("formula:", 0) == 0) {
        f = std::make_unique<stuFormula>();
        // Starting again from the name alone keeps a title or note of the formula before from
        // carrying over. The 8 is the length of "formula:".
        fields = {{"formula", line.substr(8)}};
        params.clear();
        body.clear();
        block = nullptr;
      } else if (!line.empty() && line[0] != '#') {
        return Fail("text outside a formula: " + line);
      }
      continue;
    }
    // These three words are tested ahead of the block, so a body cannot hold a line that is just
    // "end". Other lines of a block are kept as they are, blank ones and those with '#' included.
    // A block runs until the next of these words, so the one-line fields must stand before the
    // first block.
    if (line == "params:") {
      block = &params;
    } else if (line == "body:") {
      block = &body;
    } else if (line == "end") {
      // Takes off leading blanks only; a text of nothing but blanks becomes empty.
      auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
      };
      // Looking up a field that was not given yields an empty text, so title, grid, group and note
      // may be left out.
      const std::string name = trim(fields["formula"]);
      std::string group, bodyGbk, noteGbk;
      if (!SetField(f->name, sizeof f->name, name, "name") ||
          !SetField(f->title, sizeof f->title, trim(fields["title"]), "title") ||
          !SetField(f->gridInfo, sizeof f->gridInfo, trim(fields["grid"]), "grid") ||
          !SetField(f->paramText, sizeof f->paramText, Join(params), "params") || !ToGbk(trim(fields["group"]), group) ||
          !ToGbk(Join(body), bodyGbk) || !ToGbk(trim(fields["note"]), noteGbk))
        return false;
      f->kind = kKindIndicator;
      // The hash is taken over the GBK bytes, so the group name has to be converted first.
      f->groupHash = NameHash(group.c_str());
      f->body = bodyGbk;
      f->note = noteGbk;
      // The move leaves f null, which puts the loop back between formulas.
      lists.formulas.push_back(std::move(f));
    } else if (block) {
      block->push_back(line);
    } else {
      // "title: ABC" is stored as "title" with " ABC"; the blank goes at "end". A blank line has
      // no colon and is an error here.
      size_t colon = line.find(':');
      if (colon == std::string::npos) return Fail("bad field line: " + line);
      fields[line.substr(0, colon)] = line.substr(colon + 1);
    }
  }
  // f is still set when the file stops before the "end" of its last formula.
  return !f || Fail("formula without end in " + path);
}

// Notes and descriptions: "[key]" regions, "== NAME" entries, text lines.
bool WriteNotes(const std::string& source, const std::string& target, bool quote) {
  std::vector<std::string> lines;
  if (!ReadLines(source, lines)) return false;
  // The old file goes first, so that none of its entries can carry over; a missing one is no
  // error.
  std::filesystem::remove(target);
  CIniParser ini;
  ini.SetIniFile(target.c_str());
  std::string name;
  std::vector<std::string> text;
  // Writes the entry collected so far, which is complete only once the next entry, a new region or
  // the end of the file is reached. With no entry open it does nothing and succeeds.
  auto flush = [&]() {
    if (name.empty()) return true;
    std::string gbk;
    if (!ToGbk(Join(text), gbk)) return false;
    if (quote) gbk = "\"" + gbk + "\"";
    ini <<= name.c_str();
    ini[0] << gbk.c_str();
    name.clear();
    text.clear();
    return true;
  };
  for (const std::string& line : lines) {
    // Inside an entry a line starting with '#' is text and is kept.
    if (line.rfind("#", 0) == 0 && name.empty()) continue;
    if (!line.empty() && line[0] == '[') {
      // The open entry must be written before the region changes, or it would land in the new one.
      if (!flush()) return false;
      // For "[abc]" the bracket is found at 4, so 3 characters are taken from position 1.
      ini.LocateRegion(nullptr, line.substr(1, line.find(']') - 1).c_str());
    } else if (line.rfind("== ", 0) == 0) {
      if (!flush()) return false;
      name = line.substr(3);
    } else if (!name.empty()) {
      text.push_back(line);
    }
  }
  // The last entry has no follower to write it, so it is flushed here before the file is dumped.
  return flush() && (ini.DumpIniFile() == 1 || Fail("cannot write " + target));
}

// Every line is converted before the target is opened, so a text that does not convert leaves the
// old file as it was. Unlike Join, this ends the last line with a line break too.
bool WriteLanguage(const std::string& source, const std::string& target) {
  std::vector<std::string> lines;
  if (!ReadLines(source, lines)) return false;
  std::string gbk;
  for (const std::string& line : lines) {
    std::string g;
    if (!ToGbk(line, g)) return false;
    gbk += g + "\r\n";
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << gbk;
  return out.good() || Fail("cannot write " + target);
}

}  // namespace

// Returns 2 for wrong arguments and 1 at the first step that fails; what earlier steps wrote stays
// on disk.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zelkova-pack <content folder> <formula folder> <language.dat>\n");
    return 2;
  }
  const std::string content = argv[1], folder = argv[2], language = argv[3];
  std::filesystem::create_directories(folder);
  SetFormulaFolder(folder);
  // Empties the lists of each kind, so that the store written below holds nothing but what this
  // run puts in.
  for (int kind = 0; kind < kFormulaKindCount; ++kind) {
    stuKindLists& lists = KindLists(kind);
    lists.formulas.clear();
    lists.groups.clear();
    lists.periods.clear();
  }
  stuKindLists& indicators = KindLists(kKindIndicator);
  SetDefaultGroups(indicators);
  if (!ReadFormulas(content + "/ZBFormu.txt", indicators)) return 1;
  // Runs once the indicators are all read and before they are saved.
  LinkPeriodSets(kKindIndicator);
  // Every kind is saved, though only the indicators are filled from the sources.
  for (int kind = 0; kind < kFormulaKindCount; ++kind) SaveKind(kind);
  for (int kind = 0; kind < kFormulaKindCount; ++kind)
    if (!std::filesystem::exists(folder + "/" + FormulaKind(kind).key + ".dat")) return Fail("store not written"), 1;
  if (!WriteNotes(content + "/TechDesc.txt", folder + "/TechDesc.tch", false)) return 1;
  if (!WriteNotes(content + "/ParamsDesc.txt", folder + "/ParamsDesc.tch", true)) return 1;
  if (!WriteLanguage(content + "/language.txt", language)) return 1;
  return 0;
}
