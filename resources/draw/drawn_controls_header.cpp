#include "drawn_controls_header.h"

#include "generated_header.h"

namespace artwork {

QString drawnControlsHeaderText(const std::vector<DrawnControl>& controls) {
  QString rows;
  for (const DrawnControl& drawn : controls) {
    const forms::Rect& box = drawn.control->box;
    rows += QStringLiteral("    {\"%1\", %2, %3, %4, %5, %6},\n")
                .arg(QString::fromLatin1(drawn.control->name))
                .arg(box.left)
                .arg(box.top)
                .arg(box.width)
                .arg(box.height)
                .arg(drawn.pusher ? QStringLiteral("true") : QStringLiteral("false"));
  }
  const QString note = QStringLiteral(
      "// Written by resources/draw (draw_artwork) together with the skin;\n"
      "// redraw the artwork rather than editing this by hand.\n");
  return generatedHeaderOpening(note, QStringLiteral("skin_controls")) +
         QStringLiteral(
             "// The controls the skin is drawn around, with the boxes of the control\n"
             "// table it was drawn for: the captions and colons are placed from the\n"
             "// displays' boxes, and a pusher lies under each push button's box.\n"
             "struct DrawnControl {\n"
             "  std::string_view name;\n"
             "  int left, top, width, height;\n"
             "  bool pusher;\n"
             "};\n\n"
             "inline constexpr std::array<DrawnControl, %1> kDrawnControls{{\n%2}};\n\n"
             "}  // namespace skin_controls\n")
             .arg(controls.size())
             .arg(rows);
}

}  // namespace artwork
