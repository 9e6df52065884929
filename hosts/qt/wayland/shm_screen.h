#pragma once

#include <wayland-client.h>

#include <qpa/qplatformscreen.h>
#include <QString>
#include <memory>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace qt_host {

class ShmCursor;

// A Qt screen for one wl_output: its place and size in the compositor's logical pixels, and its scale as
// the device pixel ratio. Logical pixels are 96 to the inch, as on every Wayland desktop. Where the
// compositor shows fractionally scaled buffers exactly (it offers fractional-scale and viewporter), the ratio
// is the output's exact scale, its device pixels over its logical ones (xdg-output); elsewhere the whole
// number the output names, which the compositor scales down where it is more than the output's own.
class ShmScreen final : public QPlatformScreen {
 public:
  ShmScreen(wl_output* output, uint32_t name);
  // Reads the output's logical size.
  void readLogicalSize(zxdg_output_manager_v1* manager);
  // Tells Qt of the screen, once it is described; from then on of its changes.
  void announce();
  ~ShmScreen() override;

  wl_output* output() const { return output_; }
  uint32_t globalName() const { return name_; }
  // Qt has been told of it.
  bool announced() const { return announced_; }

  QRect geometry() const override;
  int depth() const override { return 32; }
  QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
  QDpi logicalDpi() const override { return {96, 96}; }
  QSizeF physicalSize() const override { return physicalSize_; }
  qreal devicePixelRatio() const override;
  QString name() const override { return name_text_; }
  QPlatformCursor* cursor() const override;

 private:
  static void Geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t widthMm, int32_t heightMm,
                       int32_t, const char*, const char*, int32_t);
  static void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t);
  static void Done(void* data, wl_output*);
  static void Scale(void* data, wl_output*, int32_t factor);
  static void Name(void* data, wl_output*, const char* name);
  static void Description(void*, wl_output*, const char*) {}
  static void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y);
  static void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height);
  static void XdgDone(void*, zxdg_output_v1*) {}
  static void XdgName(void*, zxdg_output_v1*, const char*) {}
  static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
  static const wl_output_listener kListener;
  static const zxdg_output_v1_listener kXdgListener;

  wl_output* output_;
  zxdg_output_v1* xdgOutput_ = nullptr;
  uint32_t name_;
  QPoint position_;
  QSize modeSize_;  // in device pixels
  QSize logicalSize_;
  QSizeF physicalSize_;
  int scale_ = 1;
  QString name_text_;
  bool described_ = false;
  bool announced_ = false;
  std::unique_ptr<ShmCursor> cursor_;
};

}  // namespace qt_host
