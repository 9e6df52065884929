/*
 * Connects a form with a native window: form changes come in through the forms::Host calls, mouse
 * and window events through the QWindow handlers. Changed labels gather in changedText_ until
 * paintChangedText() hands them to output_, which exists from the creation of the native surface.
 * With a colour key set, the window's shape is worked out from the picture with its text, and a
 * label lying over key pixels has it worked out again on each text change. The form's timers and
 * timers_ share their indexes, which is how a form timer finds the one that drives it.
 */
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
#include <cstdio>

#include "artwork/artwork.h"
#include "artwork/scaled_pictures.h"
#include "colour_key.h"
#include "drawable_check.h"
#include "forms/label.h"
#include "forms/text_colour.h"
#include "forms/timer.h"
#include "product.h"
#include "qt_geometry.h"
#include "qt_painter.h"

namespace qt_host {
namespace {

// The list behind fromHandle() and liveWindows(): the constructor adds a window and the destructor
// takes it out. As a local static it is made on first use.
std::vector<FormWindow*>& LiveWindows() {
  static std::vector<FormWindow*> windows;
  return windows;
}

// A button other than right or middle, such as a back button, counts as the left one.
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

}  // namespace

FormWindow::FormWindow(forms::Form& form, StartUpGuard* startUp, std::jthread fontConfiguration)
    : form_(form),
      fonts_(std::move(fontConfiguration)),
      look_{form, fonts_, QGuiApplication::palette().color(QPalette::ButtonText)},
      startUp_(startUp) {
  LiveWindows().push_back(this);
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

  // Made in the form's order, as timerChanged() finds a timer here by its index in the form. None
  // runs until it is started there.
  for (forms::Timer* timer : form.timers()) {
    timers_.push_back(std::make_unique<PeriodicTimer>([this, timer] { deliverTick(*timer); }));
  }
  // textChanged() enters a label once at most, so one place per label is enough to keep ticks from
  // allocating.
  changedText_.reserve(form.labels().size());
  connect(this, &QWindow::screenChanged, this, [this] { followDevicePixelRatio(); });
  platform_->prepare(*this);
}

// Pairs each image name with its cursor at the present ratio. Labels with the default cursor get
// no entry, which updateCursor() takes as a reason to unset the cursor.
void FormWindow::loadCursors() {
  cursors_.clear();
  for (const forms::Label* label : form_.labels())
    if (!label->cursor().isDefault())
      cursors_.emplace_back(label->cursor().image,
                            LoadCursorForRatio(label->cursor().image, devicePixelRatio()));
}

void FormWindow::followDevicePixelRatio() {
  // Before the native window exists there is no output to replace: event() makes the first one.
  if (!output_ || devicePixelRatio() == output_->ratio()) return;
  output_.reset();  // before its successor sets up on the same window
  output_ = platform_->output(*this, look_, /*serverMayKeepPicture=*/false);
  cursors_.clear();  // the next cursor shown is read for the new ratio
  shownCursor_ = "";
  // The shape and labelsOverKey_ were taken from the old picture in its device pixels, so both are
  // worked out again from the new one.
  if (colourKey_) setColourKey(*colourKey_);
  if (isExposed()) output_->exposed();
}

FormWindow::~FormWindow() {
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

// Compares addresses without dereferencing the handle, so the handle of a destroyed window can
// still be asked about.
FormWindow* FormWindow::fromHandle(forms::NativeHandle handle) {
  for (FormWindow* window : LiveWindows())
    if (window == handle) return window;
  return nullptr;
}

const std::vector<FormWindow*>& FormWindow::liveWindows() {
  return LiveWindows();
}

bool FormWindow::createWindow() {
  // Creating the native window sends the surface event in which event() makes output_, so
  // showWindow() can use it afterwards.
  create();
  const bool drawable = CanDrawOn(*this);
  // Finished before the result is looked at, so a display that cannot be drawn on ends the
  // start-up guard too.
  if (startUp_) startUp_->finish();
  if (!drawable) {
    std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": cannot draw on this display's %d-bit colours\n",
                 screen()->depth());
    exitStatus_ = 1;
    return false;
  }
  platform_->created(*this);
  return true;
}

void FormWindow::showWindow() {
  show();
  output_->shown();
}

int FormWindow::runEventLoop() {
  return QGuiApplication::exec();
}

// The first change outside a tick posts one paint, and further changes before it runs just join
// the list. In a tick nothing is posted, as deliverTick() paints by itself. The shape does not
// wait for the paint: it is updated here, at each change of a label over the key.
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

// The flag keeps textChanged() from posting a paint while the handler runs. A paint posted before
// the tick finds the list already emptied and draws nothing, unless more text has changed by then.
void FormWindow::deliverTick(forms::Timer& timer) {
  inHostTick_ = true;
  timer.tick();
  inHostTick_ = false;
  paintChangedText();
}

void FormWindow::labelClicked(const forms::Label& label) {
  accessibility_.labelClicked(label);
}

void FormWindow::timerChanged(const forms::Timer& timer) {
  accessibility_.timerChanged(timer);
  const auto& timers = form_.timers();
  const auto index =
      static_cast<std::size_t>(std::find(timers.begin(), timers.end(), &timer) - timers.begin());
  // A timer that is not the form's gets the index past the last one and is ignored.
  if (index >= timers_.size()) return;
  if (timer.enabled())
    timers_[index]->start(timer.interval());  // a fresh interval from now
  else
    timers_[index]->stop();
}

void FormWindow::end() {
  for (auto& timer : timers_) timer->stop();
  hide();
  QCoreApplication::exit(exitStatus_);
}

void FormWindow::fail(std::string_view message) {
  std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": run-time error: %.*s\n", static_cast<int>(message.size()),
               message.data());
  // Set before end(), which passes the status on to the event loop's exit.
  exitStatus_ = 1;
  end();
}

QImage FormWindow::composedImage() {
  const auto showsText = [](const forms::Label* label) { return !label->text().empty(); };
  if (std::none_of(labelsOverKey_.begin(), labelsOverKey_.end(), showsText))
    return output_->picture();  // nothing over it
  // A deep copy, so that the text drawn here does not get into the output's own picture.
  QImage image = output_->picture().copy();
  QPainter painter(&image);
  QtPainter formPainter(painter, output_->picture(), look_.textColour, fonts_);
  for (const forms::Label* label : labelsOverKey_)
    if (!label->text().empty()) formPainter.drawText(label->box(), label->text(), label->font());
  return image;
}

// The order matters: the text colour is settled before the output is restyled, the labels are
// chosen from the restyled picture, and applyShape() then draws the chosen ones over it. Calling
// this again with the same key, as followDevicePixelRatio() does, rebuilds all of it.
void FormWindow::setColourKey(QRgb key) {
  colourKey_ = key;
  // Text in the key colour itself (white button text of a high-contrast palette) would be cut out with it.
  const QRgb buttonText = QGuiApplication::palette().color(QPalette::ButtonText).rgb();
  // The mask makes the colour opaque whatever alpha the helper returned.
  look_.textColour = QColor::fromRgb(forms::TextColourClearOfKey(buttonText, key) | 0xFF000000u);
  output_->restyled();
  // So text can change which pixels have the key colour only where it covers key pixels. Leaving out the
  // other labels keeps the font machinery off the start-up path.
  labelsOverKey_.clear();
  for (const forms::Label* label : form_.labels())
    if (CoversColour(output_->picture(), ToDevicePixels(ToQRect(label->box()), output_->ratio()), key))
      labelsOverKey_.push_back(label);
  applyShape();
  output_->keyed(key);
}

// Works the shape out from the whole window; colourKey_ must be set.
void FormWindow::applyShape() {
  shape_ = RegionWithoutColour(composedImage(), *colourKey_);  // in device pixels
  platform_->setShape(*this, shape_);
}

// Updates the shape for one label, starting from the shape_ that an earlier full pass left.
void FormWindow::applyShape(const forms::Label& label) {
  // Only the label's box can change: take it from the box as drawn, where the output draws it alone.
  const QImage drawn = output_->drawnBox(label);
  if (drawn.isNull()) return applyShape();
  const double ratio = output_->ratio();
  const QRect box =
      ToDevicePixels(ToQRect(label.box()), ratio) & ToDevicePixels(QRect(QPoint(), size()), ratio);
  // The box is taken out first, as pixels that now have the key colour must leave the shape. The
  // new region counts from the drawn box's own corner and is moved to the box's place before it is
  // joined.
  shape_ = shape_.subtracted(box).united(RegionWithoutColour(drawn, *colourKey_).translated(box.topLeft()));
  platform_->setShape(*this, shape_);
}

QAccessibleInterface* FormWindow::accessibleRoot() const {
  return QAccessible::queryAccessibleInterface(const_cast<FormWindow*>(this));
}

bool FormWindow::event(QEvent* event) {
  // The output is made as soon as the native surface exists, ahead of the first expose event,
  // which uses it.
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
    output_ = platform_->output(*this, look_, /*serverMayKeepPicture=*/true);
  return QWindow::event(event);
}

void FormWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed())  // the X server ends a pointer grab whose window goes off screen: a release after it is
                     // no click
    return form_.mousePressCancelled();
  output_->exposed();
}

void FormWindow::paintChangedText() {
  paintPosted_ = false;  // so the next change posts a paint again
  // A window not on screen now is painted whole when it is exposed again.
  if (isExposed() && !changedText_.empty()) output_->paint(changedText_);
  changedText_.clear();
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  // The window move sees each mouse event first, and one it takes does not reach the form.
  if (move_->pressed(*event)) return;
  form_.mousePressed(ToButton(event->button()), ToShift(event->modifiers()), ToPoint(*event));
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent*) {
  form_.mouseDoubleClicked();
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (move_->released(*event)) return;
  form_.mouseReleased(ToButton(event->button()), ToPoint(*event));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  // The form is not told of plain pointer moves; it is just asked which cursor belongs at the
  // place.
  if (move_->moved(*event)) return;
  updateCursor(event->position().toPoint());
}

void FormWindow::updateCursor(QPoint position) {
  const forms::Cursor cursor = form_.cursorAt({position.x(), position.y()});
  // Compares the names' characters, not their pointers, so moving between labels with the same
  // cursor sets nothing.
  if (std::string_view(cursor.image) == shownCursor_) return;
  // Keeps the pointer, not a copy: the image name must outlive its use here.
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
