/*
 * Lends out the images of a pool of buffers that grows when the compositor holds them all.
 * freeFrame() gives an idle one to paint, and commit() finds its buffer again by the image's
 * address.
 */
#include "shm_frames.h"

#include <algorithm>

#include "shm_connection.h"

namespace qt_host {

// Takes the first idle buffer unless the preferred one is idle too; null means that a new one
// could not be made.
QImage* ShmFrames::freeFrame(const QImage* preferred) {
  ShmBuffer* free = nullptr;
  for (auto& buffer : buffers_)
    if (!buffer->busy() && (!free || &buffer->image() == preferred)) free = buffer.get();
  if (free) return &free->image();
  auto buffer = std::make_unique<ShmBuffer>(ShmConnection::instance().shm(), devicePixels_, ratio_);
  if (!buffer->valid()) return nullptr;
  // Held by pointer, so images already lent keep their addresses as the vector grows.
  buffers_.push_back(std::move(buffer));
  return &buffers_.back()->image();
}

void ShmFrames::commit(QImage& frame, std::span<const QRect> damage) {
  const auto buffer = std::find_if(buffers_.begin(), buffers_.end(),
                                   [&](const auto& b) { return &b->image() == &frame; });
  // Busy only if the window took the buffer; otherwise no release would come to free it again.
  if (buffer != buffers_.end() && window_.commitBuffer((*buffer)->buffer(), damage, ratio_))
    (*buffer)->attached();
}

}  // namespace qt_host
