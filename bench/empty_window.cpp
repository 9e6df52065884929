// The floors for the Qt host: the same toolkit and platform, one frameless raster window of the stopwatch's
// size, centred the same way. Its title names its mode: "empty" or "counting".
//
//   empty_window        paints nothing but a fill: the floor for start-up and memory
//   empty_window tick [SCALE]
//                       also counts on a 20 ms precise QTimer and repaints a 17 × 17 box with the count each
//                       tick, through QRasterWindow::update: what a counting QRasterWindow costs, whatever it
//                       counts; at a display scale where one is given (Qt's scale factor, as
//                       QT_SCALE_FACTOR gives it to the stopwatch)
//   empty_window skin   paints the stopwatch's skin drawn for 200 % and the three displays' first texts in
//                       Tahoma 9, with Qt's text engine: run at QT_SCALE_FACTOR=2, the same work as the
//                       stopwatch's at scale 2, done as a plain QRasterWindow does it (the picture kept)

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "forms/geometry.h"

namespace {

const QRect kBox(272, 216, 17, 17);
// The displays' boxes, as the stopwatch's control table places them.
const QRect kDisplays[] = {{192, 216, 17, 17}, {232, 216, 17, 17}, kBox};

enum class Mode { Empty, Counting, Skin };

class EmptyWindow final : public QRasterWindow {
 public:
  explicit EmptyWindow(Mode mode) {
    font_.setStyleHint(QFont::SansSerif);
    if (mode == Mode::Skin) {
      skin_ = QImage(QStringLiteral(STOPWATCH_SKIN_200)).convertToFormat(QImage::Format_RGB32);
      skin_.setDevicePixelRatio(2.0);
    }
    if (mode != Mode::Counting) return;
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
    if (!skin_.isNull()) {
      painter.drawImage(QPoint(), skin_);
      painter.setFont(font_);
      for (const QRect& box : kDisplays)
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("0"));
      return;
    }
    painter.fillRect(event->rect(), QColor(0x20, 0x20, 0x20));
    if (!timer_.isActive()) return;
    painter.setFont(font_);
    painter.setPen(Qt::white);
    painter.drawText(kBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(count_));
  }

 private:
  QImage skin_;
  QTimer timer_;
  QFont font_{QStringLiteral("Tahoma"), 9};
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const char* modeName = argc > 1 ? argv[1] : "";
  const Mode mode = std::strcmp(modeName, "tick") == 0   ? Mode::Counting
                    : std::strcmp(modeName, "skin") == 0 ? Mode::Skin
                                                         : Mode::Empty;
  // Qt gets just a name and the platform, as the stopwatch gives it: X11, or the one QT_QPA_PLATFORM names,
  // which puts the floor on Wayland beside the stopwatch there.
  if (mode == Mode::Counting && argc > 2) qputenv("QT_SCALE_FACTOR", argv[2]);  // read as Qt starts
  static int qtArgc = 3;
  static char name[] = "empty_window", platformFlag[] = "-platform", platform[16] = "xcb";
  if (const char* asked = std::getenv("QT_QPA_PLATFORM")) std::strncpy(platform, asked, sizeof platform - 1);
  static char* qtArgv[] = {name, platformFlag, platform, nullptr};
  QGuiApplication application(qtArgc, qtArgv);

  EmptyWindow window(mode);
  const QSize size(408, 348);
  window.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window.setTitle(mode == Mode::Counting ? QStringLiteral("counting")
                  : mode == Mode::Skin   ? QStringLiteral("same work")
                                         : QStringLiteral("empty"));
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
