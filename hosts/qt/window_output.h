#pragma once

#include <QColor>
#include <QImage>
#include <QWindow>
#include <memory>
#include <vector>

#include "fonts/font_cache.h"
#include "forms/form.h"
#include "forms/label.h"

namespace qt_host {

// What every output draws a form with: its fonts, and the colour its text is drawn in now.
struct FormLook {
  forms::Form& form;
  FontCache& fonts;
  QColor textColour;
};

// How a form window's pixels reach the screen, chosen by its Platform once the native window exists: the
// X server keeping the picture (`XWindowOutput`) where the window's visual allows it, otherwise a Qt backing
// store (`BackingStoreOutput`); on Wayland the surface's own buffers, with the key as their alpha
// (`SurfaceOutput`). Each keeps the picture as it needs.
class WindowOutput {
 public:
  virtual ~WindowOutput() = default;

  // The device pixel ratio the picture is drawn for.
  virtual double ratio() const = 0;
  // The whole picture, as the colour key needs it.
  virtual const QImage& picture() = 0;
  // The window has asked to be shown: what the first expose needs can be drawn while it is mapped.
  virtual void shown() {}
  // The window is exposed: all of it goes on the screen.
  virtual void exposed() = 0;
  // The labels' texts changed: their boxes go on the screen.
  virtual void paint(const std::vector<const forms::Label*>& labels) = 0;
  // The text colour changed: nothing drawn before may be shown again.
  virtual void restyled() {}
  // The colour key is set: an output whose surface has an alpha channel shows the key's pixels as
  // transparent; on X the window's shape takes them out instead.
  virtual void keyed(QRgb) {}
  // The label's box as shown, over its device pixels (ToDevicePixels), where the output draws boxes alone;
  // else a null image.
  virtual QImage drawnBox(const forms::Label&) { return {}; }
};

// The client area of the form's background picture for a device pixel ratio.
QImage LoadBackground(const forms::Form& form, double ratio);

}  // namespace qt_host
