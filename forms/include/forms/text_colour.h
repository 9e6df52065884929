#pragma once

#include <cstdint>

namespace forms {

// A colour as 0x00RRGGBB; any bits above the low 24 are ignored.
using Rgb = std::uint32_t;

// The colour a host draws label text in on a window whose pixels of colour `key` are cut out. Text in the
// key colour itself (white text under a white key, as a high-contrast theme gives) would turn into holes, so
// it takes the nearest grey off the key instead: every channel one step towards the middle (white becomes
// 0xFEFEFE). Any other colour stays as it is.
constexpr Rgb TextColourClearOfKey(Rgb text, Rgb key) {
  constexpr Rgb kRgbBits = 0x00FFFFFF;
  text &= kRgbBits;
  if (text != (key & kRgbBits)) return text;
  Rgb clear = 0;
  for (int shift : {0, 8, 16}) {
    const Rgb channel = (text >> shift) & 0xFF;
    clear |= (channel < 0x80 ? channel + 1 : channel - 1) << shift;
  }
  return clear;
}

}  // namespace forms
