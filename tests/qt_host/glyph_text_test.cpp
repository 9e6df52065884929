// The labels' texts as QtPainter draws them, in the face fontconfig matches, against the same texts drawn
// by Qt's text engine in the font Qt's font database resolves (QPainter::drawText, left-top, one line,
// clipped to the box), pixel for pixel, in the labels' own fonts and boxes, at every display scale the
// artwork is drawn for. Run under several font configurations (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "hosts/qt/fonts/font_cache.h"
#include "hosts/qt/fonts/glyph_text.h"
#include "hosts/qt/qt_geometry.h"
#include "hosts/qt/qt_painter.h"

namespace {

constexpr QRgb kBehind = 0xFFC8B4A0;  // a mid colour, so that every shade of the glyphs' edges shows
const QColor kTextColour(0x10, 0x20, 0x30);

const forms::LabelSpec& Label(const char* name) {
  for (const forms::LabelSpec& label : app::kLabelTable)
    if (std::string(label.name) == name) return label;
  throw std::logic_error(name);
}

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> texts;
  for (int n = from; n <= to; ++n) texts.push_back(std::to_string(n));
  return texts;
}

// The font Qt's text engine draws a label in, resolved through Qt's font database: the reference only.
QFont ResolvedByQt(const forms::Font& font) {
  if (font.isDefault()) return QGuiApplication::font();
  QFont resolved(QString::fromLatin1(font.face), font.points, QFont::Normal, false);
  resolved.setStyleHint(QFont::SansSerif);
  return resolved;
}

template <class Draw>
QImage Drawn(const QRect& box, double scale, Draw draw) {
  const QRect device = qt_host::DeviceRect(box, scale);  // as the window draws a box
  QImage image(device.size(), QImage::Format_RGB32);
  image.fill(kBehind);
  QPainter painter(&image);
  painter.translate(-device.topLeft());
  painter.scale(scale, scale);
  draw(painter);
  return image;
}

struct TextCase {
  const char* name;
  const char* label;  // whose box, and font unless one is given
  std::vector<std::string> texts;
  forms::Font font = Label(label).font;
};

const TextCase kTexts[] = {
    {"TicksAndSeconds", "lblmilsec", Numbers(0, 60)},
    {"Minutes", "lblmin",
     [] {
       auto texts = Numbers(0, 150);
       texts.push_back("1234567");  // wider than the box
       return texts;
     }()},
    {"StartAndStop", "cmdstart", {"Start", "Stop"}},
    {"KernedPairs", "lblmin", {"AV", "To", "Y."}, {"DejaVu Sans", 9}},  // kerned by the text engine
};

struct Scale {
  const char* name;
  double ratio;
};

const Scale kScales[] = {{"At100", 1.0}, {"At125", 1.25}, {"At150", 1.5}, {"At175", 1.75},
                         {"At200", 2.0}, {"At250", 2.5},  {"At300", 3.0}};

class LabelText : public ::testing::TestWithParam<std::tuple<TextCase, Scale>> {};

TEST_P(LabelText, IsDrawnAsTheTextEngineDrawsIt) {
  const auto& [row, scale] = GetParam();
  const forms::Rect& labelBox = Label(row.label).box;
  const QRect box(labelBox.left, labelBox.top, labelBox.width, labelBox.height);
  qt_host::FontCache fonts;
  const QImage none;
  for (const std::string& text : row.texts) {
    ASSERT_TRUE(fonts.raw(row.font).isValid()) << "fontconfig offers no face for " << row.font.face;
    const QImage expected = Drawn(box, scale.ratio, [&](QPainter& painter) {
      painter.setClipRect(box);
      painter.setFont(ResolvedByQt(row.font));
      painter.setPen(kTextColour);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                       QString::fromStdString(text));
    });
    const QImage drawn = Drawn(box, scale.ratio, [&](QPainter& painter) {
      qt_host::QtPainter(painter, none, kTextColour, fonts)
          .drawText({box.x(), box.y(), box.width(), box.height()}, text, row.font);
    });
    int differing = 0;
    QPoint first;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
    ASSERT_EQ(differing, 0) << "pixels differ in \"" << text << "\", the first at (" << first.x() << ", "
                            << first.y() << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, LabelText,
                         ::testing::Combine(::testing::ValuesIn(kTexts), ::testing::ValuesIn(kScales)),
                         [](const ::testing::TestParamInfo<LabelText::ParamType>& row) {
                           return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
                         });

}  // namespace
