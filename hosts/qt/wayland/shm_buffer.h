#pragma once

#include <wayland-client.h>

#include <QImage>
#include <QRegion>
#include <QSize>

namespace qt_host {

// One ARGB8888 (premultiplied) wl_buffer in shared memory of its own, painted through a QImage over that
// memory. The compositor holds it from a commit until it releases it.
class ShmBuffer {
 public:
  ShmBuffer(wl_shm* shm, QSize devicePixels, qreal ratio);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  bool valid() const { return buffer_ != nullptr; }
  wl_buffer* buffer() const { return buffer_; }
  QImage& image() { return image_; }
  bool busy() const { return busy_; }
  void attached() { busy_ = true; }
  // Where this buffer differs from the latest picture, in device pixels.
  QRegion stale;

 private:
  static void Released(void* data, wl_buffer*);
  static const wl_buffer_listener kListener;

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  QImage image_;
  bool busy_ = false;
};

// Brings `to` up to date with `from` in `devicePixels`; both of one size and format.
void CopyPixels(const QImage& from, QImage& to, const QRegion& devicePixels);

}  // namespace qt_host
