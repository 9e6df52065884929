#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <string_view>

namespace qt_host {

// The program's artwork, compiled into the executable as Qt resources and named as the forms layer names it.
QImage LoadPicture(std::string_view name, const QRect& area);  // only that part of it
QIcon LoadIcon(std::string_view name);
// The first image `width` pixels wide in the .ico file `name`, with its mask; read by DecodeIconImage, or by
// Qt's ICO reader where that reads none. Null if there is none.
QImage LoadIconImage(std::string_view name, int width);
QCursor LoadCursor(std::string_view name);

}  // namespace qt_host
