#pragma once

#include <QRegion>
#include <QWindow>

namespace qt_host {

// Cuts the window to `devicePixels`, a region in the window's device pixels. Qt's own mask is given in form
// pixels and rounded to whole ones, which at a fractional ratio loses or adds device pixels at every edge;
// the X shape is set here to exactly the pixels given.
void SetXShape(QWindow& window, const QRegion& devicePixels);

}  // namespace qt_host
