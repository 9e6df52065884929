#pragma once

#include <QString>

namespace artwork {

// The opening of a header the artwork program writes for the program, up to and with the first line of its
// namespace: `note` is the comment that says what it is written with and not to edit it.
QString generatedHeaderOpening(const QString& note, const QString& nameSpace);

}  // namespace artwork
