#pragma once

#include <qpa/qplatformcursor.h>

namespace qt_host {

// Hands a window's new cursor to the seat, which shows it while the pointer is over the window.
class ShmCursor final : public QPlatformCursor {
 public:
  void changeCursor(QCursor* windowCursor, QWindow* window) override;
};

}  // namespace qt_host
