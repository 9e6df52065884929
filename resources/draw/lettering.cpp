#include "lettering.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>

namespace artwork {
namespace {

// Shipped by Debian's fonts-dejavu-core.
const char* const kTypefaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Outlines are built at this size and scaled down, which keeps fractional
// sizes exact and independent of any screen resolution.
constexpr int kReferencePixelSize = 200;

QString& typefaceFamily() {
  static QString family;
  return family;
}

QFont referenceFont(const LetterStyle& style, double scale) {
  QFont font(typefaceFamily());
  font.setBold(true);
  font.setPixelSize(kReferencePixelSize);
  font.setStretch(style.stretchPercent);
  font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing / scale);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

bool loadLetteringTypeface() {
  const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kTypefaceFile));
  if (id < 0) return false;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return false;
  typefaceFamily() = families.front();
  return true;
}

void drawCentredText(QPainter& painter, const QPointF& baselineCentre, const QString& text,
                     const LetterStyle& style) {
  const QFont probe = referenceFont(style, 1.0);
  const double referenceCapHeight = QFontMetricsF(probe).capHeight();
  const double scale = style.capHeight / referenceCapHeight;
  const QFont font = referenceFont(style, scale);

  QPainterPath path;
  path.addText(QPointF(0, 0), font, text);
  const QRectF bounds = path.boundingRect();

  QTransform placement;
  placement.translate(baselineCentre.x(), baselineCentre.y());
  placement.scale(scale, scale);
  placement.translate(-(bounds.left() + bounds.width() / 2.0), 0);

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.colour);
  painter.drawPath(placement.map(path));
  painter.restore();
}

}  // namespace artwork
