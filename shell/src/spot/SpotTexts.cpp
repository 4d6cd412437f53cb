/*
 * Colours a new price by its numeric change from the old text; unparsable text counts as 0.
 */
#include "shell/spot/SpotTexts.h"

#include <cstdlib>

Color CompareColor(const std::string& newText, const std::string& oldText) {
  const double n = std::strtod(newText.c_str(), nullptr), o = std::strtod(oldText.c_str(), nullptr);
  return n > o ? kRiseColor : n < o ? kFallColor : kFlatColor;
}

