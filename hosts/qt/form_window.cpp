#include "form_window.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <malloc.h>

#include "artwork.h"
#include "colour_key.h"
#include "device_shape.h"
#include "drawable_check.h"
#include "forms/label.h"
#include "forms/text_colour.h"
#include "forms/timer.h"
#include "product.h"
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

// The client pixels that cover a rectangle of device pixels.
QRect ClientRect(const QRect& device, double scale) {
  const int left = static_cast<int>(std::floor(device.x() / scale));
  const int top = static_cast<int>(std::floor(device.y() / scale));
  return QRect(left, top, static_cast<int>(std::ceil((device.x() + device.width()) / scale)) - left,
               static_cast<int>(std::ceil((device.y() + device.height()) / scale)) - top);
}

// A box drawn at a fractional scale takes in up to a pixel of what is around it.
QRect AroundBox(const QRect& box) {
  return box.adjusted(-1, -1, 1, 1);
}

// Boxes are kept per label and text, which holds only while no label draws into another's box.
bool BoxesApart(const std::vector<forms::Label*>& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      if (AroundBox(ToQRect(labels[i]->box())).intersects(AroundBox(ToQRect(labels[j]->box())))) return false;
  return true;
}

// Each label keeps the boxes of this many texts: every text a tick or seconds display shows, and the
// minutes around the current one.
constexpr std::size_t kBoxesPerLabel = 64;

}  // namespace

FormWindow::FormWindow(forms::Form& form, StartUpGuard* startUp, std::jthread fontConfiguration)
    : form_(form),
      textColour_(QGuiApplication::palette().color(QPalette::ButtonText)),
      boxes_(kBoxesPerLabel,
             [this](const forms::Label& label, double scale) { return drawBox(label, scale); }),
      startUp_(startUp) {
  LiveWindows().push_back(this);
  // First, so that the font machinery starts while the rest of the window is made.
  std::vector<QFont> fonts;
  for (const forms::Label* label : form.labels())
    if (!label->text().empty()) fonts.push_back(fonts_.get(label->font()));
  fontMatch_ = MatchFonts(std::move(fonts), std::move(fontConfiguration));
  const QSize size(form.clientSize().width, form.clientSize().height);
  setSurfaceType(QSurface::RasterSurface);
  setFlags(Qt::Window | Qt::FramelessWindowHint);
  setTitle(QString::fromUtf8(form.title().data(), static_cast<qsizetype>(form.title().size())));
  setIcon(LoadIcon(form.icon()));
  resize(size);
  setMinimumSize(size);
  setMaximumSize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setPosition(ToQRect(forms::CentredIn(ToRect(screen->availableGeometry()), form.clientSize())).topLeft());

  for (forms::Timer* timer : form.timers()) {
    timers_.push_back(std::make_unique<PeriodicTimer>([this, timer] { deliverTick(*timer); }));
  }
  changedText_.reserve(form.labels().size());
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
  if (devicePixelRatio() == skin().devicePixelRatio()) return;
  if (output_) {  // the server keeps the picture at one device pixel per form pixel only
    output_.reset();
    boxes_.clear();
    backingStore_ = std::make_unique<QBackingStore>(this);
    backingStore_->resize(size());
  }
  background_ = QImage();  // the next skin() draws it for the new ratio
  cursors_.clear();        // and the next cursor shown is read for it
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
    std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": cannot draw on this display's %d-bit colours\n",
                 screen()->depth());
    exitStatus_ = 1;
    return false;
  }
  destroyWatch_.emplace(static_cast<std::uint32_t>(winId()));
  QCoreApplication::instance()->installNativeEventFilter(&*destroyWatch_);
  return true;
}

void FormWindow::showWindow() {
  show();
  // While the window manager maps the window, the boxes of the texts shown are drawn, so that the first
  // expose only puts them.
  if (output_)
    for (const forms::Label* label : form_.labels())
      if (!label->text().empty()) boxes_.get(*label, devicePixelRatio());
}

int FormWindow::runEventLoop() {
  return QGuiApplication::exec();
}

forms::NativeHandle FormWindow::nativeHandle() const {
  return const_cast<FormWindow*>(this);
}

void FormWindow::textChanged(const forms::Label& label) {
  // Painted once the handler has returned, so a carry's passing "60" never shows.
  if (!inHostTick_ && !paintPosted_) {
    paintPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { paintChangedText(); }, Qt::QueuedConnection);
  }
  if (std::find(changedText_.begin(), changedText_.end(), &label) == changedText_.end())
    changedText_.push_back(&label);
  if (colourKey_ && std::find(labelsOverKey_.begin(), labelsOverKey_.end(), &label) != labelsOverKey_.end())
    applyShape(label);
  accessibility_.textChanged(label);
}

void FormWindow::deliverTick(forms::Timer& timer) {
  inHostTick_ = true;
  timer.tick();
  inHostTick_ = false;
  paintChangedText();
}

void FormWindow::timerChanged(const forms::Timer& timer) {
  accessibility_.timerChanged(timer);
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
  std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": run-time error: %.*s\n", static_cast<int>(message.size()),
               message.data());
  for (auto& timer : timers_) timer->stop();
  hide();
  exitStatus_ = 1;
  QCoreApplication::exit(exitStatus_);
}

const QImage& FormWindow::skin() {
  // Only the client area of the picture is ever shown, drawn for the window's device pixel ratio. Let go once
  // the server has it; needed again only for a later colour key.
  if (background_.isNull())
    background_ = LoadPictureForRatio(
        form_.background(), {form_.clientSize().width, form_.clientSize().height}, devicePixelRatio());
  return background_;
}

QImage FormWindow::composedImage() {
  const auto showsText = [](const forms::Label* label) { return !label->text().empty(); };
  if (std::none_of(labelsOverKey_.begin(), labelsOverKey_.end(), showsText))
    return skin();  // nothing over it
  QImage image = skin().copy();
  QPainter painter(&image);
  QtPainter formPainter(painter, skin(), textColour_, fonts_);
  for (const forms::Label* label : labelsOverKey_)
    if (!label->text().empty()) formPainter.drawText(label->box(), label->text(), label->font());
  return image;
}

void FormWindow::setColourKey(QRgb key) {
  colourKey_ = key;
  // Text in the key colour itself (white button text of a high-contrast palette) would be cut out with it.
  const QRgb buttonText = QGuiApplication::palette().color(QPalette::ButtonText).rgb();
  textColour_ = QColor::fromRgb(forms::TextColourClearOfKey(buttonText, key) | 0xFF000000u);
  boxes_.clear();  // drawn in the colour before
  // So text can change which pixels have the key colour only where it covers key pixels. Leaving out the
  // other labels keeps the font machinery off the start-up path.
  labelsOverKey_.clear();
  for (const forms::Label* label : form_.labels())
    if (CoversColour(skin(), ToDevicePixels(ToQRect(label->box()), skin().devicePixelRatio()), key))
      labelsOverKey_.push_back(label);
  applyShape();
}

void FormWindow::applyShape() {
  shape_ = RegionWithoutColour(composedImage(), *colourKey_);  // in device pixels
  SetDeviceShape(*this, shape_);
}

void FormWindow::applyShape(const forms::Label& label) {
  if (!output_) return applyShape();
  // Only the label's box can change: take it from the box as drawn, without the whole picture.
  const QRect box = ToQRect(label.box()) & QRect(QPoint(), size());
  const QImage drawn = drawBox(label, 1.0);
  shape_ = shape_.subtracted(box).united(RegionWithoutColour(drawn, *colourKey_).translated(box.topLeft()));
  SetDeviceShape(*this, shape_);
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

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
    surfaceCreated();
  return QWindow::event(event);
}

void FormWindow::surfaceCreated() {
  // The server keeps the picture where one device pixel is one form pixel; a scaled picture, drawn for its
  // ratio, goes through the backing store.
  if (devicePixelRatio() == 1.0 && BoxesApart(form_.labels())) output_ = XWindowOutput::ForWindow(*this);
  if (!output_) {
    backingStore_ = std::make_unique<QBackingStore>(this);
    backingStore_->resize(size());
    return;
  }
  output_->setBackground(skin().convertToFormat(QImage::Format_RGB32));
}

void FormWindow::showEvent(QShowEvent* event) {
  QWindow::showEvent(event);
  if (!output_ || background_.isNull()) return;
  // The server has the picture: keep only what drawing the boxes needs, and give the rest back.
  backgroundUnderLabels_.clear();
  for (const forms::Label* label : form_.labels()) {
    const QRect area = AroundBox(ToQRect(label->box())) & background_.rect();
    backgroundUnderLabels_.push_back({area, background_.copy(area)});
  }
  background_ = QImage();
  malloc_trim(0);
}

QImage FormWindow::drawBox(const forms::Label& label, double scale) {
  const QRect device = DeviceRect(ToQRect(label.box()), scale);
  const QRect area = ClientRect(device, scale);
  const auto piece =
      std::find_if(backgroundUnderLabels_.begin(), backgroundUnderLabels_.end(),
                   [&](const Piece& p) { return p.area.contains(area & QRect(QPoint(), size())); });
  const bool whole = piece == backgroundUnderLabels_.end();
  QImage image(device.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.translate(-device.topLeft());
  if (scale != 1.0) painter.scale(scale, scale);
  QtPainter formPainter(painter, whole ? skin() : piece->image, textColour_, fonts_,
                        whole ? QPoint() : piece->area.topLeft());
  form_.paint(formPainter, {area.x(), area.y(), area.width(), area.height()});
  painter.end();
  // An image once painted keeps its paint engine, a few kilobytes, for as long as it lives: the box kept is
  // a copy, which has none.
  return image.copy();
}

void FormWindow::putBox(const forms::Label& label) {
  const double scale = devicePixelRatio();
  output_->put(boxes_.get(label, scale), DeviceRect(ToQRect(label.box()), scale).topLeft());
}

void FormWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed())  // the X server ends a pointer grab whose window goes off screen: a release after it is
                     // no click
    return form_.mousePressCancelled();
  if (!output_) return paint(QRect(QPoint(), size()));
  // The server has painted the picture; the texts go over it.
  for (const forms::Label* label : form_.labels())
    if (!label->text().empty()) putBox(*label);
  if (fontMatch_.joinable()) {  // its work is done: give back its stack and heap
    fontMatch_.join();
    malloc_trim(0);
  }
}

void FormWindow::paintChangedText() {
  paintPosted_ = false;  // so the next change posts a paint again
  // A window not on screen now is painted whole when it is exposed again.
  if (isExposed() && !changedText_.empty()) {
    if (output_) {
      for (const forms::Label* label : changedText_) putBox(*label);
    } else {
      QRegion region;
      for (const forms::Label* label : changedText_) region += ToQRect(label->box());
      paint(region);
    }
  }
  changedText_.clear();
}

void FormWindow::paint(const QRegion& region) {
  backingStore_->beginPaint(region);
  {
    QPainter painter(backingStore_->paintDevice());
    QtPainter formPainter(painter, skin(), textColour_, fonts_);
    for (const QRect& rect : region)
      form_.paint(formPainter, {rect.x(), rect.y(), rect.width(), rect.height()});
  }
  backingStore_->endPaint();
  backingStore_->flush(region);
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
  if (cursors_.empty()) loadCursors();  // read when first needed, not on the way to the first paint
  const auto found =
      std::find_if(cursors_.begin(), cursors_.end(), [&](const auto& c) { return c.first == cursor.image; });
  if (found == cursors_.end())
    unsetCursor();
  else
    setCursor(found->second);
}

}  // namespace qt_host
