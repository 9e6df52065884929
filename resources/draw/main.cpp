// Draws the stopwatch's artwork into a resources folder:
//   draw_artwork <resources-folder> [--preview <folder>]
// The output is the same bytes on every run, so redrawing only shows up in
// version control when the artwork really changed.

#include "bmp555_writer.h"
#include "cursor_designs.h"
#include "cursor_list_file.h"
#include "desktop_icons.h"
#include "drawn_controls_header.h"
#include "hot_spot_header.h"
#include "ico_writer.h"
#include "icon_conversion.h"
#include "icon_painter.h"
#include "lettering.h"
#include "palette_quantizer.h"
#include "preview.h"
#include "scaled_artwork_header.h"
#include "skin_encoder.h"
#include "skin_layout.h"
#include "skin_painter.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace artwork;

constexpr int kAppIconSizes[] = {48, 32, 16};
constexpr int kLargeAppIconSize = 256;  // PNG-compressed, true colour only
constexpr int kCursorSizes[] = {32, 16};
// Display scales the skin is drawn anew for; the program scales the nearest
// one for any other.
constexpr int kSkinPercents[] = {125, 150, 175, 200, 250, 300};
// The system's cursor size at those scales: 32 pixels per 100 %.
const std::vector<int> kScaledCursorSizes{40, 48, 56, 64, 80, 96};

bool writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "draw_artwork: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool writeText(const fs::path& path, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return writeBytes(path, Bytes(utf8.begin(), utf8.end()));
}

bool writePng(const fs::path& path, const QImage& image) {
  if (!image.save(QString::fromStdString(path.string()), "PNG")) {
    std::fprintf(stderr, "draw_artwork: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

std::vector<IconImage> appIconImages() {
  // Grouped by colour depth, largest first within each.
  std::vector<IconImage> images;
  for (const int bits : {4, 8}) {
    for (const int size : kAppIconSizes) {
      const QImage picture = paintAppIcon(size);
      images.push_back(toPalettedIcon(picture, medianCutPalette(picture, 1 << bits, kIconOpaqueAlpha), bits));
    }
  }
  for (const int size : kAppIconSizes) images.push_back(toTrueColourIcon(paintAppIcon(size)));
  // Explorer's large views at high dpi and the Start menu.
  images.push_back(toPngIcon(paintAppIcon(kLargeAppIconSize)));
  return images;
}

// The cursors the pushers' rows name, by name: the files and their lists are the same on every run.
std::map<QString, CursorDesign> drawnCursors() {
  std::map<QString, CursorDesign> cursors;
  for (const skin::Pusher& pusher : skin::kPushers)
    cursors.emplace(QString::fromLatin1(pusher.control->cursor.image), pusher.cursor);
  return cursors;
}

std::vector<DrawnControl> drawnControls() {
  std::vector<DrawnControl> controls;
  for (const skin::Display& display : skin::kDisplays) controls.push_back({display.control, false});
  for (const skin::Pusher& pusher : skin::kPushers) controls.push_back({pusher.control, true});
  return controls;
}

std::vector<IconImage> cursorImages(const CursorDesign& design) {
  std::vector<IconImage> images;
  for (const int size : kCursorSizes)
    images.push_back(toPalettedIcon(design.paint(size), classicPalette16(), 4));
  return images;
}

bool writePreviews(const fs::path& folder, const Rgb555Image& skin, const std::vector<IconImage>& appIcon,
                   const std::vector<std::vector<IconImage>>& cursors) {
  fs::create_directories(folder);
  std::vector<QImage> decodedIcon;
  for (const IconImage& image : appIcon) decodedIcon.push_back(decodedIconImage(image));
  std::vector<QImage> decodedCursors;
  for (const auto& images : cursors)
    for (const IconImage& image : images) decodedCursors.push_back(decodedIconImage(image));

  return writePng(folder / "skin_preview.png", skinPreview(skin, 1)) &&
         writePng(folder / "skin_preview_2x.png", skinPreview(skin, 2)) &&
         writePng(folder / "appicon_preview.png", iconSheetPreview(decodedIcon, 4)) &&
         writePng(folder / "cursors_preview.png", iconSheetPreview(decodedCursors, 6));
}

}  // namespace

int main(int argc, char* argv[]) {
  // Only off-screen painting is needed; no display has to be around.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == QLatin1String("--preview"))) {
    std::fprintf(stderr, "usage: draw_artwork <resources-folder> [--preview <folder>]\n");
    return 2;
  }
  const fs::path output = arguments[1].toStdString();
  if (!fs::is_directory(output)) {
    std::fprintf(stderr, "draw_artwork: %s is not a folder\n", output.string().c_str());
    return 2;
  }
  if (!loadLetteringTypeface()) {
    std::fprintf(stderr, "draw_artwork: lettering typeface missing (Debian: fonts-dejavu-core)\n");
    return 1;
  }

  const Rgb555Image skin = encodeSkin(paintSkin());
  const std::vector<IconImage> appIcon = appIconImages();

  const std::map<QString, CursorDesign> designs = drawnCursors();
  std::vector<std::vector<IconImage>> cursors;
  std::vector<NamedHotSpot> hotSpots;
  for (const auto& [name, design] : designs) {
    cursors.push_back(cursorImages(design));
    hotSpots.push_back(
        {name, arrowHotSpot(design.paint(kCursorDesignSize), design.tipDirection, kIconOpaqueAlpha)});
  }

  bool written = writeBytes(output / "skin.bmp", encodeBmp555(skin)) &&
                 writeBytes(output / "appicon.ico", encodeIco(appIcon));
  for (std::size_t i = 0; written && i < cursors.size(); ++i) {
    const std::string file = hotSpots[i].name.toStdString() + ".ico";
    written = writeBytes(output / file, encodeIco(cursors[i]));
  }
  written =
      written && writeText(output / "include/resources/cursor_hot_spots.h", hotSpotHeaderText(hotSpots));
  QStringList cursorNames;
  for (const NamedHotSpot& spot : hotSpots) cursorNames << spot.name;
  written = written && writeText(output / "cursors.cmake", cursorListFileText(cursorNames));
  written = written &&
            writeText(output / "include/resources/skin_controls.h", drawnControlsHeaderText(drawnControls()));

  std::vector<SkinRender> skinRenders;
  for (const int percent : kSkinPercents) {
    skinRenders.push_back({percent, scaledDrawingBox(percent)});
    const std::string file = "skin_" + std::to_string(percent) + ".bmp";
    written = written && writeBytes(output / file, encodeBmp555(encodeSkin(paintScaledSkin(percent))));
  }
  std::vector<SizedHotSpot> sizedHotSpots;
  for (const auto& [name, design] : designs) {
    std::vector<IconImage> images;
    for (const int size : kScaledCursorSizes) {
      const QImage picture = design.paint(size);
      images.push_back(toPalettedIcon(picture, classicPalette16(), 4));
      sizedHotSpots.push_back({name, size, arrowHotSpot(picture, design.tipDirection, kIconOpaqueAlpha)});
    }
    const std::string file = name.toStdString() + "_scaled.ico";
    written = written && writeBytes(output / file, encodeIco(images));
  }
  written = written && writeText(output / "include/resources/scaled_artwork.h",
                                 scaledArtworkHeaderText(skinRenders, kScaledCursorSizes, sizedHotSpots));
  // The desktop menus' icons, where icon themes take PNG and SVG rather than ICO.
  written = written && writeDesktopIcons(output / "icons");
  if (written && arguments.size() == 4)
    written = writePreviews(arguments[3].toStdString(), skin, appIcon, cursors);
  return written ? 0 : 1;
}
