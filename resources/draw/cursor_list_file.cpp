#include "cursor_list_file.h"

namespace artwork {

QString cursorListFileText(const QStringList& names) {
  return QStringLiteral(
             "# Written by resources/draw (draw_artwork) together with the cursor files; redraw the artwork "
             "rather\n"
             "# than editing this by hand. <name>.ico and <name>_scaled.ico hold each cursor's images.\n"
             "set(STOPWATCH_CURSORS %1)\n")
      .arg(names.join(QLatin1Char(' ')));
}

}  // namespace artwork
