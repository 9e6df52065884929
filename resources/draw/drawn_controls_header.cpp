#include "drawn_controls_header.h"

namespace artwork {

QString drawnControlsHeaderText(const std::vector<DrawnControl>& controls) {
  QString text = QStringLiteral(
      "#pragma once\n"
      "\n"
      "// Written by resources/draw (draw_artwork) together with the skin;\n"
      "// redraw the artwork rather than editing this by hand.\n"
      "\n"
      "#include <array>\n"
      "#include <string_view>\n"
      "\n"
      "namespace skin_controls {\n"
      "\n"
      "// The controls the skin is drawn around, with the boxes of the control\n"
      "// table it was drawn for: the captions and colons are placed from the\n"
      "// displays' boxes, and a pusher lies under each push button's box.\n"
      "struct DrawnControl {\n"
      "    std::string_view name;\n"
      "    int left;\n"
      "    int top;\n"
      "    int width;\n"
      "    int height;\n"
      "    bool pusher;\n"
      "};\n"
      "\n");
  text +=
      QStringLiteral("inline constexpr std::array<DrawnControl, %1> kDrawnControls{{\n").arg(controls.size());
  for (const DrawnControl& drawn : controls) {
    const forms::Rect& box = drawn.control->box;
    text += QStringLiteral("    {\"%1\", %2, %3, %4, %5, %6},\n")
                .arg(QString::fromLatin1(drawn.control->name))
                .arg(box.left)
                .arg(box.top)
                .arg(box.width)
                .arg(box.height)
                .arg(drawn.pusher ? QStringLiteral("true") : QStringLiteral("false"));
  }
  text += QStringLiteral(
      "}};\n"
      "\n"
      "}  // namespace skin_controls\n");
  return text;
}

}  // namespace artwork
