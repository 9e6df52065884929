#include "drawable_check.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWindow>

namespace qt_host {

bool CanDrawOn(QWindow& window) {
  // Asked of the store's image without painting on it: a paint would only have Qt warn that it cannot.
  QBackingStore trial(&window);
  trial.resize({1, 1});
  const QPaintDevice* device = trial.paintDevice();
  return device && device->paintEngine();
}

}  // namespace qt_host
