#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <string_view>

namespace qt_host {

// The program's artwork, compiled into the executable as Qt resources and named as the forms layer names it.
QImage LoadPicture(std::string_view name);
QImage LoadPicture(std::string_view name, const QRect& area);  // only that part of it
QIcon LoadIcon(std::string_view name);
QCursor LoadCursor(std::string_view name);

}  // namespace qt_host
