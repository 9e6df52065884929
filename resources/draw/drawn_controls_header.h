#pragma once

#include <QString>

#include <vector>

#include "forms/label.h"

namespace artwork {

struct DrawnControl {
  const forms::LabelSpec* control;
  bool pusher;  // a pusher lies under its box; otherwise the skin places things around the box
};

// Text of resources/include/resources/skin_controls.h: the controls the skin was drawn around, each with the
// box it was drawn for, so that the program's build can tell a skin drawn for another control table.
QString drawnControlsHeaderText(const std::vector<DrawnControl>& controls);

}  // namespace artwork
