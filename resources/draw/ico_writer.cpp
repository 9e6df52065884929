#include "ico_writer.h"

namespace artwork {
namespace {

constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kDirEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kIconResourceType = 1;

std::uint32_t strideBytes(int width, int bitsPerPixel) {
  const std::uint32_t bits = static_cast<std::uint32_t>(width * bitsPerPixel);
  return (bits + 31) / 32 * 4;
}

void appendXorRow(Bytes& out, const IconImage& image, int y) {
  const std::size_t rowStart = out.size();
  const std::size_t first = static_cast<std::size_t>(y * image.size);
  for (int x = 0; x < image.size; ++x) {
    const std::uint32_t value = image.pixels[first + static_cast<std::size_t>(x)];
    switch (image.bitsPerPixel) {
      case 4:
        // Two pixels a byte, the left one in the high nibble.
        if (x % 2 == 0)
          out.push_back(static_cast<std::uint8_t>((value & 0x0F) << 4));
        else
          out.back() = static_cast<std::uint8_t>(out.back() | (value & 0x0F));
        break;
      case 8:
        out.push_back(static_cast<std::uint8_t>(value));
        break;
      default:
        out.push_back(static_cast<std::uint8_t>(qBlue(value)));
        out.push_back(static_cast<std::uint8_t>(qGreen(value)));
        out.push_back(static_cast<std::uint8_t>(qRed(value)));
        out.push_back(static_cast<std::uint8_t>(qAlpha(value)));
        break;
    }
  }
  while (out.size() - rowStart < strideBytes(image.size, image.bitsPerPixel)) out.push_back(0);
}

void appendMaskRow(Bytes& out, const IconImage& image, int y) {
  const std::size_t rowStart = out.size();
  const std::size_t first = static_cast<std::size_t>(y * image.size);
  for (int x = 0; x < image.size; ++x) {
    if (x % 8 == 0) out.push_back(0);
    if (image.transparent[first + static_cast<std::size_t>(x)])
      out.back() = static_cast<std::uint8_t>(out.back() | (0x80 >> (x % 8)));
  }
  while (out.size() - rowStart < strideBytes(image.size, 1)) out.push_back(0);
}

Bytes encodeImage(const IconImage& image) {
  if (!image.png.empty()) return image.png;
  const std::uint32_t xorSize = strideBytes(image.size, image.bitsPerPixel) * image.size;
  const std::uint32_t andSize = strideBytes(image.size, 1) * image.size;

  Bytes out;
  appendU32(out, kInfoHeaderSize);
  appendI32(out, image.size);
  appendI32(out, image.size * 2);  // XOR bitmap and AND mask stacked
  appendU16(out, 1);
  appendU16(out, static_cast<std::uint16_t>(image.bitsPerPixel));
  appendU32(out, 0);  // BI_RGB
  appendU32(out, xorSize + andSize);
  appendI32(out, 0);
  appendI32(out, 0);
  appendU32(out, static_cast<std::uint32_t>(image.palette.size()));
  appendU32(out, 0);

  for (const QRgb colour : image.palette) {
    appendU8(out, static_cast<std::uint8_t>(qBlue(colour)));
    appendU8(out, static_cast<std::uint8_t>(qGreen(colour)));
    appendU8(out, static_cast<std::uint8_t>(qRed(colour)));
    appendU8(out, 0);
  }
  // Both bitmaps are stored bottom row first.
  for (int y = image.size - 1; y >= 0; --y) appendXorRow(out, image, y);
  for (int y = image.size - 1; y >= 0; --y) appendMaskRow(out, image, y);
  return out;
}

}  // namespace

Bytes encodeIco(const std::vector<IconImage>& images) {
  std::vector<Bytes> encoded;
  encoded.reserve(images.size());
  for (const IconImage& image : images) encoded.push_back(encodeImage(image));

  Bytes out;
  appendU16(out, 0);
  appendU16(out, kIconResourceType);
  appendU16(out, static_cast<std::uint16_t>(images.size()));

  std::uint32_t offset = kIconDirSize + kDirEntrySize * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    const auto dimension = static_cast<std::uint8_t>(image.size >= 256 ? 0 : image.size);
    appendU8(out, dimension);
    appendU8(out, dimension);
    // Colour count is only given below 8 bits per pixel (256 does not fit a byte).
    appendU8(out, static_cast<std::uint8_t>(image.bitsPerPixel < 8 ? 1 << image.bitsPerPixel : 0));
    appendU8(out, 0);
    appendU16(out, 1);  // planes
    appendU16(out, static_cast<std::uint16_t>(image.bitsPerPixel));
    appendU32(out, static_cast<std::uint32_t>(encoded[i].size()));
    appendU32(out, offset);
    offset += static_cast<std::uint32_t>(encoded[i].size());
  }
  for (const Bytes& image : encoded) out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace artwork
