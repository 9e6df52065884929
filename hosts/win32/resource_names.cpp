#include "resource_names.h"

#include "resources/cursor_resources.h"
#include "resources/resource_ids.h"

namespace win32_host {
namespace {

constexpr std::string_view kApplicationIcon = "appicon";
constexpr std::string_view kSkin = "skin";

const cursor_resources::CursorResource* CursorNamed(std::string_view name) {
  for (const cursor_resources::CursorResource& cursor : cursor_resources::kCursorResources)
    if (cursor.name == name) return &cursor;
  return nullptr;
}

}  // namespace

int IconResourceId(std::string_view name) {
  if (name == kApplicationIcon) return STOPWATCH_ICON_APPLICATION;
  const cursor_resources::CursorResource* cursor = CursorNamed(name);
  return cursor ? cursor->icon : 0;
}
int BitmapResourceId(std::string_view name) {
  return name == kSkin ? STOPWATCH_BITMAP_SKIN : 0;
}
int ScaledCursorResourceId(std::string_view name) {
  const cursor_resources::CursorResource* cursor = CursorNamed(name);
  return cursor ? cursor->scaledIcon : 0;
}

}  // namespace win32_host
