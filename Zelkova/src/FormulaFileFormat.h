// The byte layouts of a kind's three files: the enciphered formula file (.dat),
// the group file (.grp) and the period-table file (.set). Decoding checks every
// count and length against the bytes present before using it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FormulaStore.h"

namespace zelkova {

constexpr size_t kDatHeaderSize = 22 * 4;

// Formula file image: header, records, texts, zero padding to a multiple of 8,
// enciphered. Sets each formula's two length fields to its texts' lengths.
std::string EncodeFormulaFile(const std::vector<std::shared_ptr<stuFormula>>& formulas);
// Deciphers and reads a formula file; false (and `out` empty) when the image is
// not a whole number of blocks, is shorter than its header, or its count, text
// offset or text lengths do not match the bytes present. Each record's kind
// becomes `kind`; fixed text fields without a NUL are cut to end in one.
bool DecodeFormulaFile(std::string image, int kind, std::vector<std::shared_ptr<stuFormula>>& out);

// Group and period-table files: records one after the other; trailing bytes
// short of a whole record are ignored.
std::string EncodeGroupFile(const std::vector<std::shared_ptr<stuFormulaGroup>>& groups);
void DecodeGroupFile(const std::string& bytes, std::vector<std::shared_ptr<stuFormulaGroup>>& out);
std::string EncodePeriodFile(const std::vector<std::shared_ptr<stuPeriodSet>>& sets);
void DecodePeriodFile(const std::string& bytes, std::vector<std::shared_ptr<stuPeriodSet>>& out);

}  // namespace zelkova
