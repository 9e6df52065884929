#include "x_window_output.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

#include <malloc.h>

#include "artwork/scaled_pictures.h"
#include "qt_geometry.h"
#include "xcb_reply.h"

namespace qt_host {
namespace {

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

std::unique_ptr<XWindowOutput> XWindowOutput::ForWindow(const QWindow& window, FormLook& look) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !window.handle()) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto attributesCookie = xcb_get_window_attributes(connection, id);
  const auto geometryCookie = xcb_get_geometry(connection, id);
  ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr), &std::free);
  ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr),
                                              &std::free);
  if (!attributes || !geometry) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual, geometry->depth);
  const bool rgb32 = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && geometry->depth == 24 &&
                     BitsPerPixel(setup, 24) == 32 && visual->red_mask == 0xFF0000 &&
                     visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                     (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == ClientIsLittleEndian();
  if (!rgb32) return nullptr;
  return std::unique_ptr<XWindowOutput>(new XWindowOutput(window, look, connection, geometry->depth));
}

XWindowOutput::XWindowOutput(const QWindow& window, FormLook& look, xcb_connection_t* connection,
                             std::uint8_t depth)
    : window_(window),
      look_(look),
      connection_(connection),
      id_(static_cast<xcb_window_t>(window.winId())),
      depth_(depth),
      ratio_(window.devicePixelRatio()),
      gc_(xcb_generate_id(connection)),
      picture_(LoadBackground(look.form, ratio_)),
      drawing_(picture_, ratio_, look),
      boxes_(
          kBoxesPerLabel, [this](const forms::Label& label) { return keepOnServer(drawing_.draw(label)); },
          [this](std::uint32_t& pixmap) { xcb_free_pixmap(connection_, pixmap); }) {
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection_, gc_, id_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // The server keeps the picture as the window's background.
  const QImage background = picture_.convertToFormat(QImage::Format_RGB32);
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, pixmap, id_, static_cast<std::uint16_t>(background.width()),
                    static_cast<std::uint16_t>(background.height()));
  putImage(pixmap, background, QPoint());
  xcb_change_window_attributes(connection_, id_, XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_free_pixmap(connection_, pixmap);  // the window keeps it as long as it needs it
  xcb_flush(connection_);
}

XWindowOutput::~XWindowOutput() {
  boxes_.clear();
  xcb_free_gc(connection_, gc_);
  xcb_flush(connection_);
}

const QImage& XWindowOutput::picture() {
  // Only a colour key set after the window is shown needs the picture again.
  if (picture_.isNull()) picture_ = LoadBackground(look_.form, ratio_);
  return picture_;
}

void XWindowOutput::shown() {
  picture_ = QImage();  // the server has it
  malloc_trim(0);
  // The boxes of the texts shown are drawn while the window manager maps the window, so that the first
  // expose only puts them.
  for (const forms::Label* label : look_.form.labels())
    if (!label->text().empty() && !drawing_.area(*label).isEmpty()) boxes_.get(*label);
}

void XWindowOutput::exposed() {
  // The server has painted the picture; the texts go over it.
  for (const forms::Label* label : look_.form.labels())
    if (!label->text().empty()) putBox(*label);
}

void XWindowOutput::paint(const std::vector<const forms::Label*>& labels) {
  for (const forms::Label* label : labels) putBox(*label);
}

xcb_pixmap_t XWindowOutput::keepOnServer(const QImage& box) {
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, pixmap, id_, static_cast<std::uint16_t>(box.width()),
                    static_cast<std::uint16_t>(box.height()));
  putImage(pixmap, box, QPoint());
  return pixmap;
}

void XWindowOutput::putBox(const forms::Label& label) {
  const QRect area = drawing_.area(label);
  if (area.isEmpty()) return;  // outside the window
  xcb_copy_area(connection_, boxes_.get(label), id_, gc_, 0, 0, static_cast<std::int16_t>(area.x()),
                static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                static_cast<std::uint16_t>(area.height()));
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
