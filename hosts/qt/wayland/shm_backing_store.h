#pragma once

#include <qpa/qplatformbackingstore.h>
#include <memory>
#include <vector>

#include "shm_buffer.h"

namespace qt_host {

// Qt's backing store on the program's own shared-memory buffers: a paint goes into a buffer the compositor
// does not hold (the one it shows, once released; else the other, first brought up to date from the shown
// one where they differ; a third only if both are held), and a flush commits it with damage for the flushed
// region alone. No frame callbacks: the form paints at its own pace.
class ShmBackingStore final : public QPlatformBackingStore {
 public:
  explicit ShmBackingStore(QWindow* window);
  ~ShmBackingStore() override;

  QPaintDevice* paintDevice() override;
  void flush(QWindow* window, const QRegion& region, const QPoint& offset) override;
  void resize(const QSize& size, const QRegion& staticContents) override;
  void beginPaint(const QRegion& region) override;
  QImage toImage() const override;

 private:
  ShmBuffer* freeBuffer();

  QSize devicePixels_;
  qreal ratio_ = 1;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  ShmBuffer* back_ = nullptr;    // being painted
  ShmBuffer* latest_ = nullptr;  // holds the latest picture
  QImage none_;
};

}  // namespace qt_host
