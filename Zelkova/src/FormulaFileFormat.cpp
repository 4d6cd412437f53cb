/*
 * Turns a kind's formulas, groups and period tables into file bytes and back. A formula image is a
 * header, fixed records, then each formula's body and note in record order; the texts have no
 * offsets of their own, so they are found only by walking the records' lengths. Encoding pads and
 * then enciphers the whole image, and decoding deciphers it before reading any count. Group and
 * period files are plain arrays of records with neither header nor cipher.
 */
#include "FormulaFileFormat.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "StoreCipher.h"

namespace zelkova {
namespace {

uint32_t ReadU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);  // the files are little-endian, as is every target we build for
  return v;
}

void AppendU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// A fixed text field must end in a NUL somewhere; one that does not is cut.
void Terminate(char* field, size_t size) {
  if (!std::memchr(field, '\0', size)) field[size - 1] = '\0';
}

// Counts the closing NUL and stops at the first one: "AB" gives 3 and an empty text 0.
uint32_t TextLength(const std::string& text) {
  return text.empty() ? 0 : static_cast<uint32_t>(std::strlen(text.c_str()) + 1);
}

template <typename Record>
void DecodeRecords(const std::string& bytes, std::vector<std::shared_ptr<Record>>& out) {
  out.clear();
  const size_t n = bytes.size() / sizeof(Record);
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // make_unique uses the record's own operator new, which places stuPeriodSet for its float
    // table; make_shared would bypass it.
    auto r = std::make_unique<Record>();
    std::memcpy(static_cast<void*>(r.get()), bytes.data() + i * sizeof(Record), sizeof(Record));
    Terminate(r->name, sizeof r->name);
    out.push_back(std::move(r));
  }
}

template <typename Record>
std::string EncodeRecords(const std::vector<std::shared_ptr<Record>>& records) {
  std::string out;
  out.reserve(records.size() * sizeof(Record));
  for (const auto& r : records) out.append(reinterpret_cast<const char*>(r.get()), sizeof(Record));
  return out;
}

}  // namespace

std::string EncodeFormulaFile(const std::vector<std::shared_ptr<stuFormula>>& formulas) {
  std::string image;
  AppendU32(image, static_cast<uint32_t>(formulas.size()));
  AppendU32(image, static_cast<uint32_t>(kDatHeaderSize + sizeof(stuFormulaRecord) * formulas.size()));
  image.resize(kDatHeaderSize, '\0');
  for (const auto& f : formulas) {
    // The lengths go in before the record is copied, and the text loop below relies on them.
    f->bodyLen = static_cast<int32_t>(TextLength(f->body));
    f->noteLen = static_cast<int32_t>(TextLength(f->note));
    // Casting to the base writes the flat record alone, without the strings and pointers that
    // stuFormula adds.
    image.append(reinterpret_cast<const char*>(static_cast<const stuFormulaRecord*>(f.get())), sizeof(stuFormulaRecord));
  }
  for (const auto& f : formulas) {
    if (f->bodyLen > 0) image.append(f->body.c_str(), static_cast<size_t>(f->bodyLen));
    if (f->noteLen > 0) image.append(f->note.c_str(), static_cast<size_t>(f->noteLen));
  }
  // An image of 89 bytes grows to 96; one of 88 stays as it is.
  image.resize((image.size() + 7) / 8 * 8, '\0');
  EncipherStore(reinterpret_cast<uint8_t*>(image.data()), image.size());
  return image;
}

bool DecodeFormulaFile(std::string image, int kind, std::vector<std::shared_ptr<stuFormula>>& out) {
  out.clear();
  if (image.size() < kDatHeaderSize || image.size() % 8 != 0) return false;
  if (!DecipherStore(reinterpret_cast<uint8_t*>(image.data()), image.size())) return false;
  const uint64_t count = ReadU32(image.data());
  const uint64_t textStart = ReadU32(image.data() + 4);
  // Refuses an impossible count before reserve asks for memory or a record is copied.
  if (count > (image.size() - kDatHeaderSize) / sizeof(stuFormulaRecord)) return false;
  if (textStart != kDatHeaderSize + count * sizeof(stuFormulaRecord)) return false;

  std::vector<std::shared_ptr<stuFormula>> formulas;
  formulas.reserve(count);
  uint64_t pos = textStart;
  // Compares len with the bytes left, which cannot wrap since the offset check put pos inside the
  // image. pos moves by the full len even when a NUL ends the text sooner, so that the next text
  // starts in the right place.
  auto takeText = [&](int32_t len, std::string& text) {
    if (len < 0 || static_cast<uint64_t>(len) > image.size() - pos) return false;
    if (len > 0) {
      const char* p = image.data() + pos;
      const void* nul = std::memchr(p, '\0', static_cast<size_t>(len));
      text.assign(p, nul ? static_cast<const char*>(nul) - p : static_cast<size_t>(len));
    }
    pos += static_cast<uint64_t>(len);
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    auto f = std::make_unique<stuFormula>();
    std::memcpy(static_cast<void*>(static_cast<stuFormulaRecord*>(f.get())),
                image.data() + kDatHeaderSize + i * sizeof(stuFormulaRecord), sizeof(stuFormulaRecord));
    f->kind = static_cast<int16_t>(kind);
    Terminate(f->name, sizeof f->name);
    Terminate(f->title, sizeof f->title);
    Terminate(f->gridInfo, sizeof f->gridInfo);
    Terminate(f->paramText, sizeof f->paramText);
    formulas.push_back(std::move(f));
  }
  for (auto& f : formulas)
    if (!takeText(f->bodyLen, f->body) || !takeText(f->noteLen, f->note)) return false;
  // What follows the texts is padding to the next block and nothing more.
  if (image.size() - pos >= 8) return false;
  out = std::move(formulas);
  return true;
}

std::string EncodeGroupFile(const std::vector<std::shared_ptr<stuFormulaGroup>>& groups) { return EncodeRecords(groups); }

void DecodeGroupFile(const std::string& bytes, std::vector<std::shared_ptr<stuFormulaGroup>>& out) {
  DecodeRecords(bytes, out);
}

std::string EncodePeriodFile(const std::vector<std::shared_ptr<stuPeriodSet>>& sets) { return EncodeRecords(sets); }

void DecodePeriodFile(const std::string& bytes, std::vector<std::shared_ptr<stuPeriodSet>>& out) {
  DecodeRecords(bytes, out);
}

}  // namespace zelkova
