#include "scaled_artwork_header.h"

#include "generated_header.h"

namespace artwork {

QString scaledArtworkHeaderText(const std::vector<SkinRender>& skins, const std::vector<int>& cursorSizes,
                                const std::vector<SizedHotSpot>& hotSpots) {
  QString text = generatedHeaderOpening(
      QStringLiteral("// Written by resources/draw (draw_artwork) together with the scaled skin\n"
                     "// and cursor files; redraw the artwork rather than editing this by hand.\n"),
      QStringLiteral("scaled_artwork"));
  text += QStringLiteral(
      "// The skin drawn anew for a display scale: skin_<percent>.bmp holds the\n"
      "// part of the scaled client area from (left, top) that can hold the\n"
      "// drawing; every other pixel of that area is pure white.\n"
      "struct SkinRender {\n"
      "    int percent;\n"
      "    int left;\n"
      "    int top;\n"
      "    int width;\n"
      "    int height;\n"
      "};\n"
      "\n");
  text += QStringLiteral("inline constexpr std::array<SkinRender, %1> kSkinRenders{{\n").arg(skins.size());
  for (const SkinRender& skin : skins)
    text += QStringLiteral("    {%1, %2, %3, %4, %5},\n")
                .arg(skin.percent)
                .arg(skin.box.left())
                .arg(skin.box.top())
                .arg(skin.box.width())
                .arg(skin.box.height());
  text += QStringLiteral(
      "}};\n"
      "\n"
      "// Cursor images for scaled displays: <name>_scaled.ico holds one image of\n"
      "// each of these sizes.\n");
  text += QStringLiteral("inline constexpr std::array<int, %1> kCursorSizes{{").arg(cursorSizes.size());
  for (std::size_t i = 0; i < cursorSizes.size(); ++i)
    text += (i ? QStringLiteral(", ") : QString()) + QString::number(cursorSizes[i]);
  text += QStringLiteral(
      "}};\n"
      "\n"
      "// The pixel each arrow points with, in its image of that size.\n"
      "struct CursorHotSpot {\n"
      "    std::string_view name;\n"
      "    int size;\n"
      "    int x;\n"
      "    int y;\n"
      "};\n"
      "\n");
  text += QStringLiteral("inline constexpr std::array<CursorHotSpot, %1> kCursorHotSpots{{\n")
              .arg(hotSpots.size());
  for (const SizedHotSpot& spot : hotSpots)
    text += QStringLiteral("    {\"%1\", %2, %3, %4},\n")
                .arg(spot.name)
                .arg(spot.size)
                .arg(spot.hotSpot.x())
                .arg(spot.hotSpot.y());
  text += QStringLiteral(
      "}};\n"
      "\n"
      "}  // namespace scaled_artwork\n");
  return text;
}

}  // namespace artwork
