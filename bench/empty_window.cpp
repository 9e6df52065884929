// The floors for the Qt host: the same toolkit and platform, one frameless raster window of the stopwatch's
// size, centred the same way. Its title names its mode: "empty" or "counting".
//
//   empty_window        paints nothing but a fill: the floor for start-up and memory
//   empty_window tick   also counts on a 20 ms precise QTimer and repaints a 17 × 17 box with the count each
//                       tick, through QRasterWindow::update: what a counting
//                       QRasterWindow costs, whatever it counts

#include <QFont>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <cstring>

#include "forms/geometry.h"

namespace {

const QRect kBox(272, 216, 17, 17);

class EmptyWindow final : public QRasterWindow {
 public:
  explicit EmptyWindow(bool counting) {
    if (!counting) return;
    font_.setStyleHint(QFont::SansSerif);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      count_ = (count_ + 1) % 61;
      update(kBox);
    });
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x20, 0x20, 0x20));
    if (!timer_.isActive()) return;
    painter.setFont(font_);
    painter.setPen(Qt::white);
    painter.drawText(kBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(count_));
  }

 private:
  QTimer timer_;
  QFont font_{QStringLiteral("Tahoma"), 9};
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool counting = argc > 1 && std::strcmp(argv[1], "tick") == 0;
  // Qt gets just a name and the platform, as the stopwatch gives it.
  static int qtArgc = 3;
  static char name[] = "empty_window", platformFlag[] = "-platform", platform[] = "xcb";
  static char* qtArgv[] = {name, platformFlag, platform, nullptr};
  QGuiApplication application(qtArgc, qtArgv);

  EmptyWindow window(counting);
  const QSize size(408, 348);
  window.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window.setTitle(counting ? QStringLiteral("counting") : QStringLiteral("empty"));
  window.resize(size);
  window.setMinimumSize(size);
  window.setMaximumSize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const forms::Rect placed =
        forms::CentredIn({area.x(), area.y(), area.width(), area.height()}, {size.width(), size.height()});
    window.setPosition(placed.left, placed.top);
  }
  window.show();
  return QGuiApplication::exec();
}
