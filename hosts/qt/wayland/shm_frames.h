#pragma once

#include <memory>
#include <vector>

#include "shm_buffer.h"
#include "shm_window.h"
#include "surface_output.h"

namespace qt_host {

// A window's frames as shared-memory buffers of its own: two as the compositor takes turns, a third only if
// it holds both.
class ShmFrames final : public SurfaceFrames {
 public:
  ShmFrames(ShmWindow& window, QSize devicePixels, qreal ratio)
      : window_(window), devicePixels_(devicePixels), ratio_(ratio) {}

  QImage* freeFrame(const QImage* preferred) override;
  void commit(QImage& frame, std::span<const QRect> damage) override;

 private:
  ShmWindow& window_;
  QSize devicePixels_;
  qreal ratio_;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace qt_host
