#include "form_window.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "artwork.h"
#include "colour_key.h"
#include "device_shape.h"
#include "drawable_check.h"
#include "forms/label.h"
#include "forms/text_colour.h"
#include "forms/timer.h"
#include "qt_geometry.h"
#include "qt_painter.h"
#include "scaled_pictures.h"
#include "window_manager_move.h"

namespace qt_host {
namespace {

std::vector<FormWindow*>& LiveWindows() {
  static std::vector<FormWindow*> windows;
  return windows;
}

forms::MouseButton ToButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return forms::MouseButton::Right;
    case Qt::MiddleButton:
      return forms::MouseButton::Middle;
    default:
      return forms::MouseButton::Left;
  }
}

int ToShift(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? forms::kShiftKey : 0) |
         (modifiers & Qt::ControlModifier ? forms::kCtrlKey : 0) |
         (modifiers & Qt::AltModifier ? forms::kAltKey : 0);
}

forms::Point ToPoint(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

// Where the pointer is on the screen in device pixels, which X counts in whole numbers.
QPoint DevicePixels(const QWindow& window, const QMouseEvent& event) {
  return (event.globalPosition() * window.devicePixelRatio()).toPoint();
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, StartUpGuard* startUp)
    : form_(form),
      // Only the client area of the picture is ever shown.
      background_(LoadPictureForRatio(form.background(), {form.clientSize().width, form.clientSize().height},
                                      devicePixelRatio())),
      textColour_(QGuiApplication::palette().color(QPalette::ButtonText)),
      startUp_(startUp) {
  LiveWindows().push_back(this);
  const QSize size(form.clientSize().width, form.clientSize().height);
  setSurfaceType(QSurface::RasterSurface);
  setFlags(Qt::Window | Qt::FramelessWindowHint);
  setTitle(QString::fromUtf8(form.title().data(), static_cast<qsizetype>(form.title().size())));
  setIcon(LoadIcon(form.icon()));
  resize(size);
  backingStore_.resize(size);
  setMinimumSize(size);
  setMaximumSize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setPosition(ToQRect(forms::CentredIn(ToRect(screen->availableGeometry()), form.clientSize())).topLeft());

  for (forms::Timer* timer : form.timers()) {
    timers_.push_back(std::make_unique<PeriodicTimer>([timer] { timer->tick(); }));
  }
  loadCursors();
  connect(this, &QWindow::screenChanged, this, [this] { followDevicePixelRatio(); });
}

void FormWindow::loadCursors() {
  cursors_.clear();
  for (const forms::Label* label : form_.labels())
    if (!label->cursor().isDefault())
      cursors_.emplace_back(label->cursor().image,
                            LoadCursorForRatio(label->cursor().image, devicePixelRatio()));
}

void FormWindow::followDevicePixelRatio() {
  if (devicePixelRatio() == background_.devicePixelRatio()) return;
  const forms::Size client = form_.clientSize();
  background_ = LoadPictureForRatio(form_.background(), {client.width, client.height}, devicePixelRatio());
  loadCursors();
  shownCursor_ = "";
  if (colourKey_) setColourKey(*colourKey_);
  if (isExposed()) paint(QRect(QPoint(), size()));
}

FormWindow::~FormWindow() {
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

FormWindow* FormWindow::fromHandle(forms::NativeHandle handle) {
  for (FormWindow* window : LiveWindows())
    if (window == handle) return window;
  return nullptr;
}

const std::vector<FormWindow*>& FormWindow::liveWindows() {
  return LiveWindows();
}

bool FormWindow::createWindow() {
  create();
  const bool drawable = CanDrawOn(*this);  // a failed trial's warnings go nowhere while Qt starts up
  if (startUp_) startUp_->finish();
  if (!drawable) {
    std::fprintf(stderr, "stopwatch: cannot draw on this display's %d-bit colours\n", screen()->depth());
    exitStatus_ = 1;
    return false;
  }
  destroyWatch_.emplace(static_cast<std::uint32_t>(winId()));
  QCoreApplication::instance()->installNativeEventFilter(&*destroyWatch_);
  return true;
}

int FormWindow::runEventLoop() {
  return QGuiApplication::exec();
}

forms::NativeHandle FormWindow::nativeHandle() const {
  return const_cast<FormWindow*>(this);
}

void FormWindow::textChanged(const forms::Label& label) {
  // Painted once the handler has returned, so a carry's passing "60" never shows.
  if (changedText_.isEmpty())
    QMetaObject::invokeMethod(
        this, [this] { paintChangedText(); }, Qt::QueuedConnection);
  changedText_ += ToQRect(label.box());
  if (colourKey_ && std::find(labelsOverKey_.begin(), labelsOverKey_.end(), &label) != labelsOverKey_.end())
    applyShape();
  accessibility_.textChanged(label);
}

void FormWindow::timerChanged(const forms::Timer& timer) {
  const auto& timers = form_.timers();
  const auto index =
      static_cast<std::size_t>(std::find(timers.begin(), timers.end(), &timer) - timers.begin());
  if (index >= timers_.size()) return;
  if (timer.enabled())
    timers_[index]->start(timer.interval());  // a fresh interval from now
  else
    timers_[index]->stop();
}

void FormWindow::end() {
  for (auto& timer : timers_) timer->stop();
  hide();
  QCoreApplication::exit(0);
}

void FormWindow::fail(std::string_view message) {
  std::fprintf(stderr, "stopwatch: run-time error: %.*s\n", static_cast<int>(message.size()), message.data());
  for (auto& timer : timers_) timer->stop();
  hide();
  exitStatus_ = 1;
  QCoreApplication::exit(exitStatus_);
}

QImage FormWindow::composedImage() {
  QImage image = background_.copy();
  QPainter painter(&image);
  QtPainter formPainter(painter, background_, textColour_, fonts_);
  for (const forms::Label* label : labelsOverKey_)
    if (!label->text().empty()) formPainter.drawText(label->box(), label->text(), label->font());
  return image;
}

void FormWindow::setColourKey(QRgb key) {
  colourKey_ = key;
  // Text in the key colour itself (white button text of a high-contrast palette) would be cut out with it.
  const QRgb buttonText = QGuiApplication::palette().color(QPalette::ButtonText).rgb();
  textColour_ = QColor::fromRgb(forms::TextColourClearOfKey(buttonText, key) | 0xFF000000u);
  // So text can change which pixels have the key colour only where it covers key pixels. Leaving out the
  // other labels keeps the font machinery off the start-up path.
  labelsOverKey_.clear();
  for (const forms::Label* label : form_.labels())
    if (CoversColour(background_, ToDevicePixels(ToQRect(label->box()), background_.devicePixelRatio()), key))
      labelsOverKey_.push_back(label);
  applyShape();
}

void FormWindow::applyShape() {
  SetDeviceShape(*this, RegionWithoutColour(composedImage(), *colourKey_));
}

void FormWindow::releasePointerGrab() {
  setMouseGrabEnabled(false);
}

void FormWindow::startMove() {
  // The window manager's move is asked for at the pointer's first motion: a tap, whose button is up before
  // any window manager could take the pointer, then asks for nothing.
  if (WindowManagerOffersMove(*this))
    moveAwaitsMotion_ = true;
  else
    pointerMove_.begin(*this, pressedAt_);
}

QAccessibleInterface* FormWindow::accessibleRoot() const {
  return QAccessible::queryAccessibleInterface(const_cast<FormWindow*>(this));
}

void FormWindow::exposeEvent(QExposeEvent*) {
  if (isExposed())
    paint(QRect(QPoint(), size()));
  else  // the X server ends a pointer grab whose window goes off screen: a release after it is no click
    form_.mousePressCancelled();
}

void FormWindow::paintChangedText() {
  // A window not on screen now is painted whole when it is exposed again.
  if (isExposed() && !changedText_.isEmpty()) paint(changedText_);
  changedText_ = QRegion();  // so the next change posts a paint again
}

void FormWindow::paint(const QRegion& region) {
  backingStore_.beginPaint(region);
  {
    QPainter painter(backingStore_.paintDevice());
    QtPainter formPainter(painter, background_, textColour_, fonts_);
    for (const QRect& rect : region)
      form_.paint(formPainter, {rect.x(), rect.y(), rect.width(), rect.height()});
  }
  backingStore_.endPaint();
  backingStore_.flush(region);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (pointerMove_.active()) return;
  windowManagerMoveAsked_ = false;  // a press of ours: any move of the window manager's is over
  moveAwaitsMotion_ = false;
  pressedButton_ = event->button();
  pressedAt_ = DevicePixels(*this, *event);
  form_.mousePressed(ToButton(event->button()), ToShift(event->modifiers()), ToPoint(*event));
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent*) {
  form_.mouseDoubleClicked();
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (pointerMove_.active()) return pointerMove_.finish(*this);
  if (moveAwaitsMotion_) {
    moveAwaitsMotion_ = false;  // a tap on the body: nothing moves
    return;
  }
  if (windowManagerMoveAsked_) {
    // Released before the window manager took the pointer: it would wait for a release that never comes.
    windowManagerMoveAsked_ = false;
    CancelWindowManagerMove(*this);
    return;
  }
  form_.mouseReleased(ToButton(event->button()), ToPoint(*event));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  if (pointerMove_.active()) return pointerMove_.follow(*this, DevicePixels(*this, *event));
  if (moveAwaitsMotion_) {
    moveAwaitsMotion_ = false;
    windowManagerMoveAsked_ =
        RequestWindowManagerMove(*this, pressedButton_, pressedAt_) == MoveRequest::kSent;
    return;
  }
  updateCursor(event->position().toPoint());
}

void FormWindow::updateCursor(QPoint position) {
  const forms::Cursor cursor = form_.cursorAt({position.x(), position.y()});
  if (std::string_view(cursor.image) == shownCursor_) return;
  shownCursor_ = cursor.image;
  const auto found =
      std::find_if(cursors_.begin(), cursors_.end(), [&](const auto& c) { return c.first == cursor.image; });
  if (found == cursors_.end())
    unsetCursor();
  else
    setCursor(found->second);
}

}  // namespace qt_host
