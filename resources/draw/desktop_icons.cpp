#include "desktop_icons.h"

#include "icon_painter.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <fstream>
#include <string>

namespace artwork {

namespace {

namespace fs = std::filesystem;

// The sizes of the icon group inside the executable, and the larger ones that menus and software centres
// ask for; each is drawn at its own size rather than enlarged.
constexpr int kThemeSizes[] = {16, 32, 48, 64, 128, 256};
// The vector file's own size: large enough that no small-size tweak of the drawing applies.
constexpr int kScalableSize = 256;

bool fail(const fs::path& path) {
  std::fprintf(stderr, "draw_artwork: cannot write %s\n", path.string().c_str());
  return false;
}

bool writeSvg(const fs::path& path) {
  QBuffer buffer;
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(kScalableSize, kScalableSize));
  generator.setViewBox(QRect(0, 0, kScalableSize, kScalableSize));
  generator.setTitle(QStringLiteral("Split Second"));
  generator.setDescription(QStringLiteral("A tan disc carrying a yin-yang"));
  QPainter painter(&generator);
  drawAppIcon(painter, kScalableSize);
  painter.end();

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(buffer.data().constData(), buffer.data().size());
  return file ? true : fail(path);
}

}  // namespace

bool writeDesktopIcons(const fs::path& folder) {
  fs::create_directories(folder);
  for (const int size : kThemeSizes) {
    const fs::path path = folder / ("appicon-" + std::to_string(size) + ".png");
    if (!paintAppIcon(size).save(QString::fromStdString(path.string()), "PNG")) return fail(path);
  }
  return writeSvg(folder / "appicon.svg");
}

}  // namespace artwork
