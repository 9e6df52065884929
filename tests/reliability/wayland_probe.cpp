// A Wayland client that fills its maximised window with the probe colour and writes "press" on standard
// output for every button press it gets: what lies below the stopwatch in the Wayland scenarios.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

namespace {

class Probe final : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), QColor(255, 0, 255));
  }
  void mousePressEvent(QMouseEvent*) override {
    std::puts("press");
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Probe probe;
  probe.setTitle(QStringLiteral("probe"));
  probe.setFlags(Qt::Window | Qt::FramelessWindowHint);
  probe.showMaximized();
  return QGuiApplication::exec();
}
