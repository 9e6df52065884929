#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include "app/form1.h"
#include "hosts/qt/artwork/scaled_pictures.h"
#include "hosts/qt/fonts/font_cache.h"
#include "hosts/qt/qt_painter.h"

// The form as the plain path draws it, at a device pixel ratio: the whole form through QtPainter into one
// image, which every output must show exactly.
inline QImage PlainDrawing(const app::Form1& form, QColor textColour, double ratio) {
  const QSize size(form.clientSize().width, form.clientSize().height);
  const QImage skin = qt_host::LoadPictureForRatio(form.background(), size, ratio);
  QImage image(skin.size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  qt_host::FontCache fonts;
  qt_host::QtPainter formPainter(painter, skin, textColour, fonts);
  form.paint(formPainter, {0, 0, size.width(), size.height()});
  return image;
}
