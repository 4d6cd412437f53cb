// Colours and small text rules shared by the spot market's grids, funds bar
// and quote board: rising red, falling green, unchanged white.
#pragma once

#include <string>

#include "dui/ControlBase.h"

inline constexpr Color kRiseColor = Color::Argb(255, 255, 0, 0);
inline constexpr Color kFallColor = Color::Argb(255, 0, 255, 0);
inline constexpr Color kFlatColor = Color::Argb(255, 255, 255, 255);

// Red above zero, green below, and a zero (within 1e-8) neutral: it neither
// gained nor lost.
inline Color ValueColor(double value) { return value > 1e-8 ? kRiseColor : value < -1e-8 ? kFallColor : kFlatColor; }
// A price change direction: 0 rose, 1 fell, 2 unchanged.
inline Color DirectionColor(int direction) {
  return direction == 2 ? kFlatColor : direction == 1 ? kFallColor : kRiseColor;
}
// A new value against the text it replaces, both read as numbers.
Color CompareColor(const std::string& newText, const std::string& oldText);
