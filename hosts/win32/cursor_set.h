#pragma once

#include <windows.h>

#include <string_view>
#include <utility>
#include <vector>

#include "forms/cursor.h"
#include "forms/form.h"

namespace win32_host {

// The cursors of a form's hot spots, built once from the icon resources they name, each with the hot spot the
// artwork gives it.
class CursorSet {
 public:
  CursorSet() = default;
  CursorSet(const CursorSet&) = delete;
  CursorSet& operator=(const CursorSet&) = delete;
  ~CursorSet();

  // At `dpi`: the 32-pixel images at 96, else the system's cursor size for the dpi, drawn for it. Drops the
  // cursors built before. False if a cursor a label names has no resource of the executable's or would not
  // load: the window then fails to open rather than showing the arrow there.
  bool build(HINSTANCE instance, const forms::Form& form, int dpi = 96);
  // The built cursor for `cursor`, or the system's arrow for the default and for an image that failed to
  // load.
  HCURSOR get(const forms::Cursor& cursor) const;

 private:
  bool has(std::string_view image) const;
  void destroy();

  std::vector<std::pair<std::string_view, HCURSOR>> cursors_;
};

}  // namespace win32_host
