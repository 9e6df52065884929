#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

using Bytes = std::vector<std::uint8_t>;

// BMP and ICO store every field little-endian, whatever the host.
inline void appendU8(Bytes& out, std::uint8_t value) {
  out.push_back(value);
}

inline void appendU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendU32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

inline void appendI32(Bytes& out, std::int32_t value) {
  appendU32(out, static_cast<std::uint32_t>(value));
}

// Pads with zero bytes until the size is a multiple of `alignment`.
inline void padTo(Bytes& out, std::size_t alignment) {
  while (out.size() % alignment != 0) out.push_back(0);
}

}  // namespace artwork
