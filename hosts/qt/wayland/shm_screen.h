#pragma once

#include <wayland-client.h>

#include <qpa/qplatformscreen.h>
#include <QString>
#include <memory>

namespace qt_host {

class ShmCursor;

// A Qt screen for one wl_output: its place and size in the compositor's logical pixels, and its scale as
// the device pixel ratio. Logical pixels are 96 to the inch, as on every Wayland desktop.
class ShmScreen final : public QPlatformScreen {
 public:
  ShmScreen(wl_output* output, uint32_t name);
  ~ShmScreen() override;

  wl_output* output() const { return output_; }
  uint32_t globalName() const { return name_; }
  // The compositor has described the output at least once.
  bool described() const { return described_; }

  QRect geometry() const override;
  int depth() const override { return 32; }
  QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
  QDpi logicalDpi() const override { return {96, 96}; }
  QSizeF physicalSize() const override { return physicalSize_; }
  qreal devicePixelRatio() const override { return scale_; }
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
  static const wl_output_listener kListener;

  wl_output* output_;
  uint32_t name_;
  QPoint position_;
  QSize modeSize_;  // in device pixels
  QSizeF physicalSize_;
  int scale_ = 1;
  QString name_text_;
  bool described_ = false;
  std::unique_ptr<ShmCursor> cursor_;
};

}  // namespace qt_host
