#include "drawable_check.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWindow>

namespace qt_host {

bool CanDrawOn(QWindow& window) {
  QBackingStore trial(&window);
  trial.resize({1, 1});
  trial.beginPaint(QRect(0, 0, 1, 1));
  const QPaintDevice* device = trial.paintDevice();
  const bool drawable = device && device->paintEngine();
  trial.endPaint();
  return drawable;
}

}  // namespace qt_host
