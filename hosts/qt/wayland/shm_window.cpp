/*
 * Builds a window's surface and xdg objects when it is shown and tears them down when it is
 * hidden; title, size hints and input region set in between are sent by the next create. The first
 * commit has no buffer, and the configure that answers it sets configured_ and exposes the window
 * to Qt. Only from then on does commitBuffer take pictures, the first of which also brings the
 * window geometry. Each surface carries its ShmWindow as user data, through which the seat finds
 * the window for an event.
 */
#include "shm_window.h"

#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "shm_connection.h"
#include "shm_screen.h"
#include "shm_seat.h"

namespace qt_host {

const wl_surface_listener ShmWindow::kSurfaceListener{Entered, Left};
const xdg_surface_listener ShmWindow::kXdgSurfaceListener{SurfaceConfigured};
const xdg_toplevel_listener ShmWindow::kToplevelListener{ToplevelConfigured, Closed, Bounds, Capabilities};

ShmWindow::ShmWindow(QWindow* window) : QPlatformWindow(window) {}

ShmWindow::~ShmWindow() {
  destroy();
}

// The listener's address marks our own surfaces. Any other, such as the seat's cursor surface,
// gives null, so its user data is never cast to a ShmWindow.
ShmWindow* ShmWindow::OfSurface(wl_surface* surface) {
  if (!surface || wl_proxy_get_listener(reinterpret_cast<wl_proxy*>(surface)) != &kSurfaceListener)
    return nullptr;
  return static_cast<ShmWindow*>(wl_surface_get_user_data(surface));
}

void ShmWindow::setVisible(bool visible) {
  // The surface itself records whether the window is shown, so a repeated call does nothing.
  if (visible == (surface_ != nullptr)) return;
  if (visible) return create();
  destroy();
  // An empty region tells Qt that the window is no longer exposed.
  QWindowSystemInterface::handleExposeEvent(window(), QRegion());
}

void ShmWindow::create() {
  ShmConnection& connection = ShmConnection::instance();
  surface_ = wl_compositor_create_surface(connection.compositor());
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(connection.shell(), surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  if (wp_viewporter* viewporter = connection.viewporter())
    viewport_ = wp_viewporter_get_viewport(viewporter, surface_);
  xdg_toplevel_set_app_id(toplevel_, QGuiApplication::desktopFileName().toUtf8().constData());
  xdg_toplevel_set_title(toplevel_, window()->title().toUtf8().constData());
  // Comes after toplevel_ is set, without which it returns at once, and before the commit that
  // puts the hints into effect.
  propagateSizeHints();
  if (inputRegionSet_) applyInputRegion();
  wl_surface_commit(surface_);  // without a buffer: the compositor answers with the first configure
  connection.flush();
}

// Can be called again without harm, as the destructor does after a hide. xdg-shell wants the
// toplevel destroyed first, then the xdg surface, then the surface.
void ShmWindow::destroy() {
  if (!surface_) return;
  if (ShmSeat* seat = ShmConnection::instance().seat()) seat->forget(this);
  if (viewport_) wp_viewport_destroy(viewport_);
  viewport_ = nullptr;
  // The fields return to a new surface's defaults, so that commitBuffer sends the viewport size or
  // scale again after the next show.
  viewportSize_ = QSize();
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  bufferShown_ = false;
  bufferScale_ = 1;
  ShmConnection::instance().flush();
}

// ToplevelConfigured ignores the compositor's sizes, so the rectangle asked for is taken as the
// window's and reported to Qt at once.
void ShmWindow::setGeometry(const QRect& rect) {
  QPlatformWindow::setGeometry(rect);
  QWindowSystemInterface::handleGeometryChange(window(), rect);
}

qreal ShmWindow::devicePixelRatio() const {
  const QPlatformScreen* shown = screen();
  return shown ? shown->devicePixelRatio() : 1;
}

// While the window is hidden nothing is sent; create reads the title from the QWindow.
void ShmWindow::setWindowTitle(const QString& title) {
  if (toplevel_) xdg_toplevel_set_title(toplevel_, title.toUtf8().constData());
}

void ShmWindow::propagateSizeHints() {
  if (!toplevel_) return;
  const QSize min = windowMinimumSize(), max = windowMaximumSize();
  xdg_toplevel_set_min_size(toplevel_, min.width(), min.height());
  // Wayland's "no maximum" is 0; Qt's is its largest size.
  xdg_toplevel_set_max_size(toplevel_, max.width() >= QWINDOWSIZE_MAX ? 0 : max.width(),
                            max.height() >= QWINDOWSIZE_MAX ? 0 : max.height());
}

// False while hidden, without a seat, or when the seat has no press to hand over.
bool ShmWindow::startSystemMove() {
  ShmSeat* seat = ShmConnection::instance().seat();
  return toplevel_ && seat && seat->startMove(toplevel_);
}

void ShmWindow::setInputRegion(const QRegion& surfacePixels) {
  inputRegion_ = surfacePixels;
  inputRegionSet_ = true;
  if (!surface_) return;
  applyInputRegion();
  // Before the first configure the region stays pending and takes effect with a later commit.
  if (configured_) {
    wl_surface_commit(surface_);
    ShmConnection::instance().flush();
  }
}

void ShmWindow::applyInputRegion() {
  ShmConnection& connection = ShmConnection::instance();
  wl_region* region = wl_compositor_create_region(connection.compositor());
  for (const QRect& rect : inputRegion_)
    wl_region_add(region, rect.x(), rect.y(), rect.width(), rect.height());
  wl_surface_set_input_region(surface_, region);
  // The surface has taken a copy of the region, so it can go at once.
  wl_region_destroy(region);
  const QRect bounds = inputRegion_.boundingRect();
  // Empty bounds are left out because xdg-shell refuses a window geometry without a positive size.
  if (bufferShown_ && !bounds.isEmpty())
    xdg_surface_set_window_geometry(xdgSurface_, bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

bool ShmWindow::commitBuffer(wl_buffer* buffer, std::span<const QRect> damage, qreal ratio) {
  if (!configured_) return false;
  if (viewport_) {
    // A 300x200 window at ratio 1.5 has a 450x300 buffer, which the viewport shows at 300x200. The
    // size is sent only when it changes, since the surface keeps it.
    if (viewportSize_ != geometry().size()) {
      viewportSize_ = geometry().size();
      wp_viewport_set_destination(viewport_, viewportSize_.width(), viewportSize_.height());
    }
  } else if (const int scale = std::max(1, static_cast<int>(std::round(ratio))); scale != bufferScale_) {
    bufferScale_ = scale;
    wl_surface_set_buffer_scale(surface_, scale);
  }
  if (!bufferShown_) {
    // Set before applyInputRegion, which sends the window geometry only if it finds this true.
    bufferShown_ = true;
    if (inputRegionSet_) applyInputRegion();  // with the window geometry now the surface has a size
  }
  wl_surface_attach(surface_, buffer, 0, 0);
  for (const QRect& rect : damage)
    wl_surface_damage_buffer(surface_, rect.x(), rect.y(), rect.width(), rect.height());
  wl_surface_commit(surface_);
  ShmConnection::instance().flush();
  return true;
}

void ShmWindow::Entered(void* data, wl_surface*, wl_output* output) {
  auto* self = static_cast<ShmWindow*>(data);
  const ShmScreen* screen = ShmConnection::instance().screenOf(output);
  // An output without a known screen is ignored, and so is the screen the window already has.
  if (screen && screen->screen() && screen->screen() != self->window()->screen())
    QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(
        self->window(), screen->screen());
}

void ShmWindow::SurfaceConfigured(void* data, xdg_surface* surface, uint32_t serial) {
  auto* self = static_cast<ShmWindow*>(data);
  xdg_surface_ack_configure(surface, serial);
  if (self->configured_) {  // acknowledged with the next commit, which the compositor may be waiting for
    wl_surface_commit(self->surface_);
    return;
  }
  // Set before the expose event, because isExposed and commitBuffer both depend on it.
  self->configured_ = true;
  QWindowSystemInterface::handleExposeEvent(self->window(), QRect(QPoint(), self->geometry().size()));
}

void ShmWindow::Closed(void* data, xdg_toplevel*) {
  // Only asks Qt to close; the surface stays until the window is hidden or destroyed.
  QWindowSystemInterface::handleCloseEvent(static_cast<ShmWindow*>(data)->window());
}

}  // namespace qt_host
