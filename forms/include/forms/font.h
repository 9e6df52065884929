#pragma once

namespace forms {

// A label's font. An empty face means the system's default interface font, whose size the system chooses too.
struct Font {
  const char* face = "";
  int points = 0;

  constexpr bool isDefault() const { return face[0] == '\0'; }
};

}  // namespace forms
