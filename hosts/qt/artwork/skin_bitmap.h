#pragma once

#include <QByteArray>
#include <QImage>

namespace qt_host {

// The skin's .bmp file: uncompressed 16-bit 5-5-5, bottom-up rows. Read here rather than by Qt's BMP reader,
// which widens 5-bit channels by a plain shift (31 becomes 248) and would turn the skin's pure white into a
// colour the key never matches. A null image for any other file.
QImage DecodeSkinBitmap(const QByteArray& file);
// Only the part of the picture in `area`, top-left first (an area past the picture's edges is cut to them).
QImage DecodeSkinBitmap(const QByteArray& file, const QRect& area);

}  // namespace qt_host
