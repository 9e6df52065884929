#include "window_output.h"

#include "artwork/scaled_pictures.h"

namespace qt_host {

QImage LoadBackground(const forms::Form& form, double ratio) {
  // Only the client area of the picture is ever shown.
  return LoadPictureForRatio(form.background(), {form.clientSize().width, form.clientSize().height}, ratio);
}

}  // namespace qt_host
