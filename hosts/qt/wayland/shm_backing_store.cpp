/*
 * Tracks, for each shared-memory buffer, which device pixels lag behind the latest picture.
 * beginPaint() picks a free buffer and copies its stale pixels from the latest one, Qt paints
 * through paintDevice(), and flush() commits the buffer and marks the flushed region stale in the
 * others.
 */
#include "shm_backing_store.h"

#include <QWindow>
#include <cmath>

#include "shm_connection.h"
#include "shm_window.h"

namespace qt_host {
namespace {

// The device pixels that hold any part of `surfacePixels` at `ratio`.
QRegion ToDevicePixels(const QRegion& surfacePixels, qreal ratio) {
  QRegion device;
  for (const QRect& r : surfacePixels) {
    // Rounds outward: at ratio 1.5, x 1 and width 1 give left 1, right 3, width 2.
    const int left = static_cast<int>(std::floor(r.x() * ratio));
    const int top = static_cast<int>(std::floor(r.y() * ratio));
    device += QRect(left, top, static_cast<int>(std::ceil((r.x() + r.width()) * ratio)) - left,
                    static_cast<int>(std::ceil((r.y() + r.height()) * ratio)) - top);
  }
  return device;
}

}  // namespace

ShmBackingStore::ShmBackingStore(QWindow* window) : QPlatformBackingStore(window) {}

ShmBackingStore::~ShmBackingStore() = default;

QPaintDevice* ShmBackingStore::paintDevice() {
  if (!back_) back_ = freeBuffer();
  // Without a usable buffer Qt gets the empty image, not a null device.
  return back_ ? &back_->image() : &none_;
}

void ShmBackingStore::resize(const QSize& size, const QRegion&) {
  ratio_ = window()->devicePixelRatio();
  const QSize devicePixels(static_cast<int>(std::round(size.width() * ratio_)),
                           static_cast<int>(std::round(size.height() * ratio_)));
  if (devicePixels == devicePixels_ && !buffers_.empty() &&
      buffers_.front()->image().devicePixelRatio() == ratio_)
    return;
  devicePixels_ = devicePixels;
  // A buffer the compositor still holds may be destroyed: its picture stays shown until the next commit.
  back_ = latest_ = nullptr;
  buffers_.clear();
}

ShmBuffer* ShmBackingStore::freeBuffer() {
  // The latest buffer comes first because painting over it needs no copy.
  if (latest_ && !latest_->busy()) return latest_;
  for (auto& buffer : buffers_)
    if (!buffer->busy()) return buffer.get();
  auto buffer = std::make_unique<ShmBuffer>(ShmConnection::instance().shm(), devicePixels_, ratio_);
  if (!buffer->valid()) return nullptr;
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

void ShmBackingStore::beginPaint(const QRegion&) {
  back_ = freeBuffer();
  if (!back_) return;
  if (latest_ && back_ != latest_) CopyPixels(latest_->image(), back_->image(), back_->stale);
  back_->stale = QRegion();
}

void ShmBackingStore::flush(QWindow* window, const QRegion& region, const QPoint& offset) {
  auto* platformWindow = static_cast<ShmWindow*>(window->handle());
  const QRegion flushed = ToDevicePixels(region.translated(offset), ratio_);
  if (back_) {  // painted since the last flush
    // Stale regions add up: a buffer left out of two flushes owes both regions when it is next
    // painted.
    for (auto& buffer : buffers_)
      if (buffer.get() != back_) buffer->stale += flushed;
    latest_ = back_;
    // A flush with no new paint then commits latest_ again and leaves the stale regions alone.
    back_ = nullptr;
  }
  if (latest_ && platformWindow && platformWindow->commitBuffer(latest_->buffer(), {flushed.begin(), flushed.end()}, ratio_))
    latest_->attached();
}

QImage ShmBackingStore::toImage() const {
  // A deep copy, so later painting cannot alter the returned image.
  return latest_ ? latest_->image().copy() : QImage();
}

}  // namespace qt_host
