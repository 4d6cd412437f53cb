// The items of the issue and custody pages' goods and warehouse boxes, all
// in one dark ink on the drop-down's light ground.
#pragma once

#include <string>

#include "dui/DuiComboBox.h"

inline int AddComboItem(CDuiComboBox& box, const std::string& text, const std::string& value) {
  return box.AddItem(text, value, "", Color::Argb(0xFF, 0x00, 0x14, 0x23));
}

// The filter item that means no filter.
inline constexpr const char* kNoFilter = "不限";
