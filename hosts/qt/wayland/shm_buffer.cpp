/*
 * Puts a picture in memory that the program and the compositor both map, so a frame changes hands
 * without its pixels going through the socket. The constructor sizes and maps an anonymous file,
 * then wraps that one mapping twice, as a wl_buffer and as a QImage. If the memory cannot be had,
 * valid() stays false. The release event clears the busy mark that attached() sets.
 */
#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace qt_host {

const wl_buffer_listener ShmBuffer::kListener{Released};

ShmBuffer::ShmBuffer(wl_shm* shm, QSize devicePixels, qreal ratio) {
  // Four bytes a pixel with no padding: 300 by 200 pixels give a stride of 1200 and 240000 bytes.
  const int stride = devicePixels.width() * 4;
  bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(devicePixels.height());
  if (bytes_ == 0) return;
  const int fd = memfd_create("stopwatch-buffer", MFD_CLOEXEC);
  if (fd < 0) return;
  if (ftruncate(fd, static_cast<off_t>(bytes_)) == 0) {
    memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory_ == MAP_FAILED) memory_ = nullptr;
  }
  if (memory_) {
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, devicePixels.width(), devicePixels.height(), stride,
                                        WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the compositor's side of the pool alive, so neither the pool nor the
    // descriptor is needed further.
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(buffer_, &kListener, this);
    image_ = QImage(static_cast<uchar*>(memory_), devicePixels.width(), devicePixels.height(), stride,
                    QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
  }
  close(fd);
  // A new buffer holds nothing of the picture yet, so all of it counts as stale.
  stale = QRect(QPoint(), devicePixels);
}

ShmBuffer::~ShmBuffer() {
  // The image only borrows the mapping, so it lets go before munmap.
  image_ = QImage();
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_) munmap(memory_, bytes_);
}

void ShmBuffer::Released(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy_ = false;
}

void CopyPixels(const QImage& from, QImage& to, const QRegion& devicePixels) {
  const int bytesPerPixel = from.depth() / 8;
  // Clipped to the source so that no row or column outside it is read; bottom() is the last row
  // itself, hence the <= below.
  for (const QRect& rect : devicePixels& from.rect())
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      std::memcpy(to.scanLine(y) + rect.left() * bytesPerPixel,
                  from.constScanLine(y) + rect.left() * bytesPerPixel,
                  static_cast<std::size_t>(rect.width() * bytesPerPixel));
}

}  // namespace qt_host
