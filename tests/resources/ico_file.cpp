/*
 * Turns the bytes of an .ico file into one IcoImage per directory entry. parseIco walks the
 * directory and sends each entry down one of two paths: PNG data gets only its header fields read,
 * while a bitmap has its palette, colours and mask decoded if its height is twice a positive
 * width. decodePixels relies on the offset, size and header fields that parseIco has filled in by
 * then. A header field cut off by the end of the file throws.
 */
#include "ico_file.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace resources_test {
namespace {

std::size_t strideBytes(int width, int bitsPerPixel) {
  // Rows are padded to whole 32-bit words: 16 pixels at 1 bit need 2 bytes but take 4, while 32
  // pixels at 4 bits take exactly 16.
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

void decodePixels(const Bytes& bytes, IcoImage& image) {
  const int bits = image.headerBitCount;
  const int size = image.size;
  // A colour count of zero means the full palette for the depth, such as 16 entries at 4 bits.
  const std::size_t paletteEntries =
      bits <= 8 ? (image.coloursUsed != 0 ? image.coloursUsed : 1u << bits) : 0;
  std::size_t at = image.offset + image.headerSize;
  // Entries are stored blue, green, red, reserved, so a little-endian read with the top byte
  // dropped gives 0xRRGGBB.
  for (std::size_t i = 0; i < paletteEntries; ++i, at += 4)
    image.palette.push_back(u32At(bytes, at) & 0xFFFFFF);

  const std::size_t xorStride = strideBytes(size, bits);
  const std::size_t andStride = strideBytes(size, 1);
  const std::size_t xorStart = at;
  const std::size_t andStart = xorStart + xorStride * static_cast<std::size_t>(size);
  // For 32 pixels at 4 bits with a 40-byte header and 16 colours this is 40 + 64 + 512 + 128 = 744
  // bytes.
  image.encodedLength = andStart + andStride * static_cast<std::size_t>(size) - image.offset;
  if (image.offset + image.encodedLength > bytes.size())
    throw std::runtime_error("icon image runs past the end of the file");

  const auto count = static_cast<std::size_t>(size * size);
  // The -1 remains for 32-bit pixels, which have no palette index.
  image.indices.assign(count, -1);
  image.argb.assign(count, 0);
  image.masked.assign(count, false);
  for (int y = 0; y < size; ++y) {
    // Both bitmaps are stored bottom row first.
    const std::size_t xorRow = xorStart + xorStride * static_cast<std::size_t>(size - 1 - y);
    const std::size_t andRow = andStart + andStride * static_cast<std::size_t>(size - 1 - y);
    for (int x = 0; x < size; ++x) {
      const auto pixel = static_cast<std::size_t>(y * size + x);
      const auto column = static_cast<std::size_t>(x);
      if (bits == 32) {
        image.argb[pixel] = u32At(bytes, xorRow + column * 4);
      } else {
        int index = 0;
        if (bits == 8) {
          index = bytes[xorRow + column];
        } else if (bits == 4) {
          const std::uint8_t pair = bytes[xorRow + column / 2];
          // Two pixels share a byte, the left one in its high half.
          index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
        } else {
          throw std::runtime_error("unexpected bit depth");
        }
        image.indices[pixel] = index;
        if (static_cast<std::size_t>(index) < image.palette.size())
          image.argb[pixel] = 0xFF000000u | image.palette[static_cast<std::size_t>(index)];
      }
      // Eight pixels share a mask byte, leftmost in the top bit: x = 10 tests 0x20 in the row's
      // second byte.
      image.masked[pixel] = (bytes[andRow + column / 8] & (0x80 >> (x % 8))) != 0;
    }
  }
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(const Bytes& bytes, const IcoImage& image) {
  if (image.offset + sizeof kPngSignature > bytes.size()) return false;
  return std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin() + image.offset);
}

std::uint32_t bigEndianU32At(const Bytes& bytes, std::size_t at) {
  // PNG stores numbers high byte first, unlike the icon's own fields, and at() does the bounds
  // check.
  return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
         std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// The signature, then IHDR: length, type, width, height, bit depth, colour type; the file ends with IEND.
void readPngHeader(const Bytes& bytes, IcoImage& image) {
  image.png = true;
  const std::size_t header = image.offset + sizeof kPngSignature;
  image.pngWidth = static_cast<int>(bigEndianU32At(bytes, header + 8));
  image.pngHeight = static_cast<int>(bigEndianU32At(bytes, header + 12));
  image.pngBitDepth = bytes.at(header + 16);
  image.pngColourType = bytes.at(header + 17);
  image.size = image.pngWidth;
  const std::size_t end = std::size_t{image.offset} + image.bytesInResource;
  static constexpr char kIend[] = "IEND";
  // IEND carries no data, so its name is followed only by a 4-byte checksum and starts 8 bytes
  // from the end.
  image.pngEndsWithIend = end <= bytes.size() && end >= 8 &&
                          std::equal(kIend, kIend + 4, bytes.begin() + static_cast<std::ptrdiff_t>(end - 8));
}

}  // namespace

IcoFile parseIco(const Bytes& bytes) {
  IcoFile ico;
  ico.reserved = u16At(bytes, 0);
  ico.type = u16At(bytes, 2);
  const std::uint16_t count = u16At(bytes, 4);
  for (std::size_t i = 0; i < count; ++i) {
    // A 6-byte header comes before the 16-byte entries, so the second entry starts at 22.
    const std::size_t entry = 6 + 16 * i;
    IcoImage image;
    // A size byte of 0 stands for 256, which a byte cannot hold.
    image.entryWidth = bytes.at(entry) == 0 ? 256 : bytes.at(entry);
    image.entryHeight = bytes.at(entry + 1) == 0 ? 256 : bytes.at(entry + 1);
    image.entryColourCount = bytes.at(entry + 2);
    image.entryPlanes = u16At(bytes, entry + 4);
    image.entryBitCount = u16At(bytes, entry + 6);
    image.bytesInResource = u32At(bytes, entry + 8);
    image.offset = u32At(bytes, entry + 12);

    if (isPng(bytes, image)) {
      readPngHeader(bytes, image);
      ico.images.push_back(std::move(image));
      continue;
    }
    image.headerSize = u32At(bytes, image.offset);
    image.headerWidth = i32At(bytes, image.offset + 4);
    image.headerHeight = i32At(bytes, image.offset + 8);
    image.headerBitCount = u16At(bytes, image.offset + 14);
    image.compression = u32At(bytes, image.offset + 16);
    image.coloursUsed = u32At(bytes, image.offset + 32);
    image.size = image.headerWidth;
    // Other shapes keep their header fields but have empty pixel vectors, so isMasked and colour
    // must not be called on them.
    if (image.headerWidth > 0 && image.headerHeight == 2 * image.headerWidth) decodePixels(bytes, image);
    ico.images.push_back(std::move(image));
  }
  return ico;
}

}  // namespace resources_test
