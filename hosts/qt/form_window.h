#pragma once

#include <QCursor>
#include <QRegion>
#include <QWindow>
#include <memory>
#include <optional>
#include <vector>

#include "accessibility/accessibility.h"
#include "fonts/font_cache.h"
#include "forms/form.h"
#include "forms/host.h"
#include "periodic_timer.h"
#include "platform.h"
#include "startup/start_up_guard.h"
#include "window_move.h"
#include "window_output.h"

namespace qt_host {

// A frameless top-level window that shows a form: paints its background and labels, feeds it mouse input,
// runs its timers and carries the window state that the user32 layer keeps per window.
// It paints changed text as soon as the event that changed it is handled: right after a tick of its own
// timer, otherwise from a posted call run in the same pass of the event loop; never through QWindow's update
// request, whose idle timer would wake the program a second time for every tick.
// What it does through X11 or Wayland is its Platform's: how its pixels reach the screen (a WindowOutput),
// how it moves (a WindowMove), how it is shaped.
class FormWindow final : public QWindow, public forms::Host {
 public:
  // `startUp`, where given, is finished once the native window exists and can be drawn on.
  // `fontConfiguration`, where given, is reading the font configuration (see FontCache).
  explicit FormWindow(forms::Form& form, StartUpGuard* startUp = nullptr,
                      std::jthread fontConfiguration = {});
  ~FormWindow() override;

  // The window behind a native handle, or null for a handle that names no live form window.
  static FormWindow* fromHandle(forms::NativeHandle handle);
  static const std::vector<FormWindow*>& liveWindows();

  // forms::Host
  void textChanged(const forms::Label& label) override;
  void timerChanged(const forms::Timer& timer) override;
  void labelClicked(const forms::Label& label) override;
  void end() override;
  // What the host's own timer does on each expiry: the tick, then the repaint of what it changed.
  void deliverTick(forms::Timer& timer);
  void fail(std::string_view message) override;
  forms::NativeHandle nativeHandle() const override { return const_cast<FormWindow*>(this); }
  bool createWindow() override;
  void showWindow() override;
  int runEventLoop() override;
  int exitStatus() const override { return exitStatus_; }
  QColor textColour() const { return look_.textColour; }
  // How its pixels reach the screen; from the native window's creation.
  const WindowOutput& output() const { return *output_; }

  // The window state behind the user32 layer.
  long extendedStyle() const { return extendedStyle_; }
  void setExtendedStyle(long style) { extendedStyle_ = style; }
  // Takes exactly the pixels whose displayed colour is `key` out of the window, for sight and input.
  void setColourKey(QRgb key);
  void releasePointerGrab() { move_->releaseCapture(); }
  // Moves the window with the pointer until the button is released: the window manager's move where it
  // offers one, the window's own otherwise.
  void startMove() { move_->start(); }

  // What screen readers see of the window: the form's window and labels.
  QAccessibleInterface* accessibleRoot() const override;

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void paintChangedText();
  QImage composedImage();
  void applyShape();
  void applyShape(const forms::Label& label);
  void updateCursor(QPoint position);
  void loadCursors();
  // Redraws the picture and cursors for the ratio of the screen the window is on now.
  void followDevicePixelRatio();

  forms::Form& form_;
  std::unique_ptr<Platform> platform_ = Platform::ForApplication();
  FontCache fonts_;
  FormLook look_;
  std::unique_ptr<WindowOutput> output_;          // from the window's creation
  std::vector<const forms::Label*> changedText_;  // labels to repaint once the current event is handled
  bool paintPosted_ = false;
  bool inHostTick_ = false;
  QRegion shape_;                                       // what the colour key leaves of the window
  std::vector<std::unique_ptr<PeriodicTimer>> timers_;  // one per form timer, in the form's order
  std::vector<std::pair<std::string_view, QCursor>> cursors_;
  const char* shownCursor_ = "";
  long extendedStyle_ = 0;
  int exitStatus_ = 0;
  std::optional<QRgb> colourKey_;
  std::vector<const forms::Label*> labelsOverKey_;  // labels whose text can change the shape
  std::unique_ptr<WindowMove> move_ = platform_->move(*this);
  StartUpGuard* startUp_;
  FormAccessibility accessibility_{*this, form_};
};

}  // namespace qt_host
