#pragma once

#include <QByteArray>
#include <QImage>

namespace qt_host {

// Decoders for the Windows picture formats of the artwork. Qt's own BMP reader widens 5-bit channels by a
// plain shift (31 becomes 248), which would turn the skin's pure white into a colour the key never matches.

// A .bmp file: uncompressed 16-bit 5-5-5, 24-bit or 32-bit. Null image on malformed input.
QImage DecodeBitmapFile(const QByteArray& file);
// The image of an .ico file whose width is `size` (4, 8 or 32 bits per pixel, with its AND mask), as ARGB32.
// Null image when the file has no such image or is malformed.
QImage DecodeIconImage(const QByteArray& file, int size);

}  // namespace qt_host
