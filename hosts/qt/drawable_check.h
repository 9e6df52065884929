#pragma once

class QWindow;

namespace qt_host {

// Whether Qt can draw into `window` on its display: on some visuals (8-bit colour maps) Qt's X backing store
// has no pixel format, and every paint would fail.
bool CanDrawOn(QWindow& window);

}  // namespace qt_host
