/*
 * Loads a resource file whole into memory and reads little-endian integers from it by byte offset,
 * the 16-bit and 32-bit readers sharing one bounds-checked loop that throws on a field past the
 * end.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace resources_test {

using Bytes = std::vector<std::uint8_t>;

inline std::string resourcePath(const std::string& fileName) {
  return std::string(STOPWATCH_RESOURCES_DIR) + "/" + fileName;
}

inline Bytes readFileBytes(const std::string& path) {
  // Binary mode keeps Windows from translating line-end bytes inside the image data.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian fields, bounds-checked so a truncated file fails loudly.
inline std::uint32_t readLittleEndian(const Bytes& bytes, std::size_t offset, int width) {
  if (offset + static_cast<std::size_t>(width) > bytes.size())
    throw std::runtime_error("field past the end of the file");
  std::uint32_t value = 0;
  // Starts at the highest byte, so each shift makes room for the next lower one: the bytes 0x36,
  // 0x00 read with width 2 give 0x0036.
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

inline std::uint16_t u16At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(readLittleEndian(bytes, offset, 2));
}

inline std::uint32_t u32At(const Bytes& bytes, std::size_t offset) {
  return readLittleEndian(bytes, offset, 4);
}

inline std::int32_t i32At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::int32_t>(readLittleEndian(bytes, offset, 4));
}

}  // namespace resources_test
