#include "bmp_file.h"

namespace resources_test {

BmpFile parseBmp(const Bytes& bytes) {
  BmpFile bmp;
  bmp.fileLength = bytes.size();
  bmp.signature = u16At(bytes, 0);
  bmp.fileSizeField = u32At(bytes, 2);
  bmp.pixelOffset = u32At(bytes, 10);
  bmp.infoHeaderSize = u32At(bytes, 14);
  bmp.width = i32At(bytes, 18);
  bmp.height = i32At(bytes, 22);
  bmp.planes = u16At(bytes, 26);
  bmp.bitsPerPixel = u16At(bytes, 28);
  bmp.compression = u32At(bytes, 30);
  bmp.imageSize = u32At(bytes, 34);
  bmp.xPixelsPerMetre = i32At(bytes, 38);
  bmp.yPixelsPerMetre = i32At(bytes, 42);
  bmp.coloursUsed = u32At(bytes, 46);

  if (bmp.bitsPerPixel != 16 || bmp.width <= 0 || bmp.height <= 0) return bmp;
  const std::size_t stride = (static_cast<std::size_t>(bmp.width) * 2 + 3) / 4 * 4;
  bmp.pixels.resize(static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height));
  for (int y = 0; y < bmp.height; ++y) {
    // Positive height: the first stored row is the bottom one.
    const std::size_t row = bmp.pixelOffset + stride * static_cast<std::size_t>(bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x)
      bmp.pixels[static_cast<std::size_t>(y * bmp.width + x)] =
          u16At(bytes, row + static_cast<std::size_t>(x) * 2);
  }
  return bmp;
}

}  // namespace resources_test
