#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace qt_host {

// Every image of an .ico file, in the file's order, as ARGB32 with its mask applied (an image of 32 bits
// carries its own alpha): the pixels Qt's ICO reader gives. Read here because that reader turns each 1-bit
// mask into grey through a gamma table, whose computing alone maps a quarter of a megabyte of the maths
// library. Images of 4, 8, 24 and 32 bits per pixel; an image of any other kind, or cut short, is left out.
std::vector<QImage> DecodeIconFile(const QByteArray& file);

}  // namespace qt_host
