#pragma once

#include <QByteArray>
#include <QImage>

namespace qt_host {

// The first image `width` pixels wide in an .ico file, where it is an uncompressed bitmap of 1, 4 or 8 bits a
// pixel with a palette, or of 24, with its mask: premultiplied ARGB, each pixel's alpha written as it is
// read. Qt's ICO reader gives the same pixels but joins the mask to them through QImage::setAlphaChannel,
// whose conversion of the mask builds a colour transfer table and brings in much of the maths library. A
// null image where there is no such image (none that wide, or PNG or 32-bit ones).
QImage DecodeIconImage(const QByteArray& file, int width);

}  // namespace qt_host
