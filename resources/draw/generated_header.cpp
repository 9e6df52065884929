#include "generated_header.h"

namespace artwork {

QString generatedHeaderOpening(const QString& note, const QString& nameSpace) {
  return QStringLiteral("#pragma once\n\n%1\n#include <array>\n#include <string_view>\n\nnamespace %2 {\n\n")
      .arg(note, nameSpace);
}

}  // namespace artwork
