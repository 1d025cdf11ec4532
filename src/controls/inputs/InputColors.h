#pragma once

#include "TColor.h"

// The system colours the inputs paint with, as stored colours ($FF0000nn);
// drawn through the palette by ColorToQColor.
namespace inputcolors {
inline constexpr TColor Window = TColor(0xFF000005u);
inline constexpr TColor BtnFace = TColor(0xFF00000Fu);
inline constexpr TColor GrayText = TColor(0xFF000011u);
} // namespace inputcolors
