// Key codes of the toolkit's key input, the desktop's virtual-key numbers:
// letters and digits are their upper-case characters ('A', '5').
#pragma once

#include "dui/DuiDefs.h"

namespace DuiKey {
constexpr UINT Back = 8;
constexpr UINT Tab = 9;
constexpr UINT Return = 13;
constexpr UINT Escape = 27;
constexpr UINT Space = 32;
constexpr UINT PageUp = 33;
constexpr UINT PageDown = 34;
constexpr UINT End = 35;
constexpr UINT Home = 36;
constexpr UINT Left = 37;
constexpr UINT Up = 38;
constexpr UINT Right = 39;
constexpr UINT Down = 40;
constexpr UINT Insert = 45;
constexpr UINT Delete = 46;
constexpr UINT F1 = 112;
constexpr UINT F4 = 115;
constexpr UINT F12 = 123;
}  // namespace DuiKey
