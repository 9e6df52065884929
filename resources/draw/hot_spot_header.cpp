#include "hot_spot_header.h"

#include "generated_header.h"

namespace artwork {

QString hotSpotHeaderText(const std::vector<NamedHotSpot>& hotSpots) {
  QString text = generatedHeaderOpening(
      QStringLiteral("// Written by resources/draw (draw_artwork) together with the cursor\n"
                     "// files; redraw the artwork rather than editing this by hand.\n"),
      QStringLiteral("cursor_hot_spots"));
  text += QStringLiteral(
      "// The pixel each cursor arrow points with, in its 32 x 32 image. For the\n"
      "// 16 x 16 image halve both coordinates.\n"
      "struct CursorHotSpot {\n"
      "    std::string_view name;  // the cursor file is <name>.ico\n"
      "    int x;\n"
      "    int y;\n"
      "};\n"
      "\n");
  text += QStringLiteral("inline constexpr std::array<CursorHotSpot, %1> kCursorHotSpots{{\n")
              .arg(hotSpots.size());
  for (const NamedHotSpot& entry : hotSpots) {
    text += QStringLiteral("    {\"%1\", %2, %3},\n")
                .arg(entry.name)
                .arg(entry.hotSpot.x())
                .arg(entry.hotSpot.y());
  }
  text += QStringLiteral(
      "}};\n"
      "\n"
      "// The hot spot of the named cursor, or the top-left pixel for a name\n"
      "// that has none.\n"
      "constexpr CursorHotSpot HotSpotOf(std::string_view name) {\n"
      "    for (const CursorHotSpot& spot : kCursorHotSpots)\n"
      "        if (spot.name == name) return spot;\n"
      "    return {name, 0, 0};\n"
      "}\n"
      "\n"
      "}  // namespace cursor_hot_spots\n");
  return text;
}

}  // namespace artwork
