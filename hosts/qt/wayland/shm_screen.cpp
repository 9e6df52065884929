#include "shm_screen.h"

#include <qpa/qwindowsysteminterface.h>

#include "shm_cursor.h"

namespace qt_host {
const wl_output_listener ShmScreen::kListener{Geometry, Mode, Done, Scale, Name, Description};

ShmScreen::ShmScreen(wl_output* output, uint32_t name)
    : output_(output), name_(name), cursor_(std::make_unique<ShmCursor>()) {
  wl_output_add_listener(output_, &kListener, this);
}

ShmScreen::~ShmScreen() {
  if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release(output_);
  else
    wl_output_destroy(output_);
}

QRect ShmScreen::geometry() const {
  return {position_, modeSize_ / scale_};
}

QPlatformCursor* ShmScreen::cursor() const {
  return cursor_.get();
}

void ShmScreen::Geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t widthMm, int32_t heightMm,
                         int32_t, const char*, const char*, int32_t) {
  auto* screen = static_cast<ShmScreen*>(data);
  screen->position_ = {x, y};
  screen->physicalSize_ = QSizeF(widthMm, heightMm);
}

void ShmScreen::Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<ShmScreen*>(data)->modeSize_ = {width, height};
}

void ShmScreen::Scale(void* data, wl_output*, int32_t factor) {
  static_cast<ShmScreen*>(data)->scale_ = factor > 0 ? factor : 1;
}

void ShmScreen::Name(void* data, wl_output*, const char* name) {
  static_cast<ShmScreen*>(data)->name_text_ = QString::fromUtf8(name);
}

void ShmScreen::Done(void* data, wl_output*) {
  auto* screen = static_cast<ShmScreen*>(data);
  if (!screen->described_) {
    screen->described_ = true;
    QWindowSystemInterface::handleScreenAdded(screen);
    return;
  }
  QWindowSystemInterface::handleScreenGeometryChange(screen->screen(), screen->geometry(),
                                                     screen->availableGeometry());
  QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(screen->screen(), 96, 96);
}

}  // namespace qt_host
