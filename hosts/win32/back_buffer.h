#pragma once

#include <windows.h>

namespace win32_host {

// An off-screen copy of part of a window, drawn in the window's client coordinates and then copied to the
// screen in one go, so a repaint never shows half-drawn. The bitmap and DC for an area no larger than the
// kept size (a label's box: what a tick repaints) are kept from paint to paint, as making a bitmap and a DC
// compatible with the screen costs the system more than such a paint does; a larger area gets its own for
// that paint alone, so what is kept stays small.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();

  // The largest area kept between paints; what is kept is let go, as it may be for another display.
  void keepUpTo(SIZE size);
  // Starts the paint of `area` of `screen`: the DC to draw it in, or null if none could be made (draw
  // straight on the screen then).
  HDC begin(HDC screen, const RECT& area);
  // Copies the area drawn to the screen, and ends the paint.
  void present();

 private:
  struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replaced = nullptr;
    bool make(HDC screen, SIZE size);
    void release();
  };

  SIZE keptSize_{};
  Surface kept_;
  Surface once_;  // for an area larger than the kept size, during its paint
  HDC screen_ = nullptr;
  RECT area_{};
  HDC drawing_ = nullptr;
};

}  // namespace win32_host
