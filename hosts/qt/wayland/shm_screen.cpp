/*
 * Gathers what the compositor says of one output and presents it to Qt as a screen. The events
 * arrive one value at a time and only fill fields; wl_output's done event marks the description as
 * whole. The first time, that leads to announce(), at once or from ShmConnection::start(), and
 * later it reports the geometry anew. Size and ratio are worked out from the fields whenever they
 * are asked for.
 */
#include "shm_screen.h"

#include <qpa/qwindowsysteminterface.h>
#include <cmath>

#include "shm_connection.h"
#include "shm_cursor.h"

namespace qt_host {
const wl_output_listener ShmScreen::kListener{Geometry, Mode, Done, Scale, Name, Description};
const zxdg_output_v1_listener ShmScreen::kXdgListener{LogicalPosition, LogicalSize, XdgDone, XdgName,
                                                      XdgDescription};

ShmScreen::ShmScreen(wl_output* output, uint32_t name)
    : output_(output), name_(name), cursor_(std::make_unique<ShmCursor>()) {
  wl_output_add_listener(output_, &kListener, this);
}

void ShmScreen::readLogicalSize(zxdg_output_manager_v1* manager) {
  // The connection may offer the manager more than once; a second xdg_output would overwrite the
  // first and leak it.
  if (xdgOutput_) return;
  xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
  zxdg_output_v1_add_listener(xdgOutput_, &kXdgListener, this);
}

ShmScreen::~ShmScreen() {
  if (xdgOutput_) zxdg_output_v1_destroy(xdgOutput_);
  // Release tells the compositor that the output is no longer used, but older versions lack the
  // request and can only drop the local object.
  if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release(output_);
  else
    wl_output_destroy(output_);
}

QRect ShmScreen::geometry() const {
  // Until a logical size is known, the mode over the whole-number scale stands in: 3840 by 2160 at
  // scale 2 gives 1920 by 1080.
  return {position_, logicalSize_.isEmpty() ? modeSize_ / scale_ : logicalSize_};
}

qreal ShmScreen::devicePixelRatio() const {
  if (!ShmConnection::instance().showsFractionalScales() || logicalSize_.isEmpty() || modeSize_.isEmpty())
    return scale_;
  // In the 120ths that fractional-scale counts in; the larger side is the more exact.
  const bool wide = modeSize_.width() >= modeSize_.height();
  // Logical sizes are whole numbers, so the quotient is slightly off and is rounded back: 2880
  // over 1646 is about 1.7497, or 209.96 of the 120ths, which becomes 210 and so 1.75.
  const double ratio = wide ? double(modeSize_.width()) / logicalSize_.width()
                            : double(modeSize_.height()) / logicalSize_.height();
  return std::round(ratio * 120) / 120;
}

void ShmScreen::LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  // Writes the same field as Geometry(), so whichever event came last decides the position.
  static_cast<ShmScreen*>(data)->position_ = {x, y};
}

void ShmScreen::LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  static_cast<ShmScreen*>(data)->logicalSize_ = {width, height};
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
  // An output may list several modes; only the one in use gives the size.
  if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<ShmScreen*>(data)->modeSize_ = {width, height};
}

void ShmScreen::Scale(void* data, wl_output*, int32_t factor) {
  // Never below 1, as geometry() divides by it.
  static_cast<ShmScreen*>(data)->scale_ = factor > 0 ? factor : 1;
}

void ShmScreen::Name(void* data, wl_output*, const char* name) {
  static_cast<ShmScreen*>(data)->name_text_ = QString::fromUtf8(name);
}

// Before the connection has started, the screen is only marked as described, and start() announces
// it.
void ShmScreen::Done(void* data, wl_output*) {
  auto* screen = static_cast<ShmScreen*>(data);
  screen->described_ = true;
  if (!screen->announced_) {
    if (ShmConnection::instance().started()) screen->announce();
    return;
  }
  QWindowSystemInterface::handleScreenGeometryChange(screen->screen(), screen->geometry(),
                                                     screen->availableGeometry());
}

void ShmScreen::announce() {
  // Both start() and Done() call this, in either order, so it waits for a whole description and
  // adds the screen just once.
  if (!described_ || announced_) return;
  // From here on the deletion is Qt's; the connection checks this flag when the output goes.
  announced_ = true;
  QWindowSystemInterface::handleScreenAdded(this);
}

}  // namespace qt_host
