#pragma once

#include <wayland-client.h>

#include <qpa/qplatformwindow.h>
#include <span>

#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace qt_host {

// A Qt window as an xdg-shell top level: its surface is made when it is shown and destroyed when it is
// hidden. It is exposed from the compositor's first configure on, and follows the output it enters as its
// screen, whose scale is its device pixel ratio: a whole one as the buffer scale, a fractional one through a
// viewport that shows the buffer at the window's logical size.
class ShmWindow final : public QPlatformWindow {
 public:
  explicit ShmWindow(QWindow* window);
  ~ShmWindow() override;
  static ShmWindow* OfSurface(wl_surface* surface);

  void setVisible(bool visible) override;
  void setGeometry(const QRect& rect) override;
  void setWindowTitle(const QString& title) override;
  void propagateSizeHints() override;
  bool isExposed() const override { return configured_; }
  qreal devicePixelRatio() const override;
  WId winId() const override { return reinterpret_cast<WId>(this); }
  // The compositor's interactive move, asked for with the press that is still held.
  bool startSystemMove() override;

  // Only `surfacePixels` take input. The window geometry is drawn in to their bounds as well: sway 1.7
  // gives a floating window every point of its window geometry whatever its input region.
  void setInputRegion(const QRegion& surfacePixels);
  // Shows `buffer`, of `ratio` device pixels to a surface pixel, with `damage` (its device pixels) new; false
  // before the compositor has configured the window, when nothing may be shown yet.
  bool commitBuffer(wl_buffer* buffer, std::span<const QRect> damage, qreal ratio);
  wl_surface* surface() const { return surface_; }

 private:
  static void Entered(void* data, wl_surface*, wl_output* output);
  static void Left(void*, wl_surface*, wl_output*) {}
  static void SurfaceConfigured(void* data, xdg_surface*, uint32_t serial);
  static void ToplevelConfigured(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
  static void Closed(void* data, xdg_toplevel*);
  static void Bounds(void*, xdg_toplevel*, int32_t, int32_t) {}
  static void Capabilities(void*, xdg_toplevel*, wl_array*) {}
  static const wl_surface_listener kSurfaceListener;
  static const xdg_surface_listener kXdgSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;
  void create();
  void destroy();
  void applyInputRegion();

  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wp_viewport* viewport_ = nullptr;  // where the compositor shows fractional scales exactly
  bool configured_ = false;
  int bufferScale_ = 1;
  QSize viewportSize_;
  QRegion inputRegion_;
  bool inputRegionSet_ = false;
  bool bufferShown_ = false;  // mutter takes a window geometry without a buffer for a fault of the client
};

}  // namespace qt_host
