#pragma once

#include <QString>
#include <QStringList>

namespace artwork {

// Text of resources/cursors.cmake: the names of the cursors drawn, from which the build lists the cursor
// files in each host's resources.
QString cursorListFileText(const QStringList& names);

}  // namespace artwork
