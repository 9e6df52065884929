#pragma once

namespace forms {

// The pointer shape over a label: the default arrow, or a cursor image from the program's resources.
struct Cursor {
  const char* image = "";  // resource name; empty for the default arrow

  constexpr bool isDefault() const { return image[0] == '\0'; }
};

}  // namespace forms
