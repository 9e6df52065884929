#include "x_window_output.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace qt_host {
namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t depth) {
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
         xcb_depth_next(&depths)) {
      if (depths.data->depth != depth) continue;
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
        if (visuals.data->visual_id == id) return visuals.data;
    }
  return nullptr;
}

int BitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
    if (formats.data->depth == depth) return formats.data->bits_per_pixel;
  return 0;
}

bool ClientIsLittleEndian() {
  const std::uint16_t one = 1;
  return *reinterpret_cast<const std::uint8_t*>(&one) == 1;
}

}  // namespace

std::unique_ptr<XWindowOutput> XWindowOutput::ForWindow(const QWindow& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !window.handle()) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto attributesCookie = xcb_get_window_attributes(connection, id);
  const auto geometryCookie = xcb_get_geometry(connection, id);
  ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
  ReplyPointer<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr),
                                                  &std::free);
  if (!attributes || !geometry) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual, geometry->depth);
  const bool rgb32 = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && geometry->depth == 24 &&
                     BitsPerPixel(setup, 24) == 32 && visual->red_mask == 0xFF0000 &&
                     visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                     (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == ClientIsLittleEndian();
  if (!rgb32) return nullptr;
  return std::unique_ptr<XWindowOutput>(new XWindowOutput(connection, id, geometry->depth));
}

XWindowOutput::XWindowOutput(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth), gc_(xcb_generate_id(connection)) {
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

XWindowOutput::~XWindowOutput() {
  xcb_free_gc(connection_, gc_);
  xcb_flush(connection_);
}

void XWindowOutput::setBackground(const QImage& picture) {
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, pixmap, window_, static_cast<std::uint16_t>(picture.width()),
                    static_cast<std::uint16_t>(picture.height()));
  putImage(pixmap, picture, QPoint());
  xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_free_pixmap(connection_, pixmap);  // the window keeps it as long as it needs it
  xcb_flush(connection_);
}

void XWindowOutput::put(const QImage& image, QPoint position) {
  putImage(window_, image, position);
  xcb_flush(connection_);
}

void XWindowOutput::putImage(xcb_drawable_t drawable, const QImage& image, QPoint position) {
  // A request has a size limit: a large picture goes in bands of rows.
  const std::size_t limit = xcb_get_maximum_request_length(connection_) * 4u - 64u;
  const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
  const int bandRows = std::max(1, static_cast<int>(limit / rowBytes));
  for (int top = 0; top < image.height(); top += bandRows) {
    const int rows = std::min(bandRows, image.height() - top);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
                  static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(position.x()), static_cast<std::int16_t>(position.y() + top), 0,
                  depth_, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
                  image.constScanLine(top));
  }
}

}  // namespace qt_host
