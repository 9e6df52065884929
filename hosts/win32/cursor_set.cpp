#include "cursor_set.h"

#include "display_scale.h"
#include "forms/label.h"
#include "resource_names.h"
#include "resources/cursor_hot_spots.h"
#include "resources/pixel_rules.h"

namespace win32_host {
namespace {

constexpr int kCursorSize = 32;  // the size the hot spots are given for

POINT HotSpot(std::string_view name) {
  const auto spot = cursor_hot_spots::HotSpotOf(name);
  return {spot.x, spot.y};
}

// The hot spot in the image of `size` pixels: the drawn one nearest that size, scaled to it.
POINT ScaledHotSpotOf(std::string_view name, int size) {
  const auto scaled = pixel_rules::ScaledCursorOf(name, size);
  return scaled ? POINT{scaled->x, scaled->y} : POINT{0, 0};
}

// An icon turned into a cursor: same pictures, plus the point that clicks.
HCURSOR CursorFromIcon(HINSTANCE instance, int iconId, int size, POINT hotSpot) {
  HICON icon = static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return nullptr;
  ICONINFO info{};
  HCURSOR cursor = nullptr;
  if (GetIconInfo(icon, &info)) {
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(hotSpot.x);
    info.yHotspot = static_cast<DWORD>(hotSpot.y);
    cursor = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  DestroyIcon(icon);
  return cursor;
}

}  // namespace

CursorSet::~CursorSet() {
  destroy();
}

void CursorSet::destroy() {
  for (const auto& [name, cursor] : cursors_) DestroyCursor(cursor);
  cursors_.clear();
}

bool CursorSet::build(HINSTANCE instance, const forms::Form& form, int dpi) {
  destroy();
  bool everyOne = true;
  const bool unscaled = dpi == DisplayScale::kBaseDpi;
  const int size = unscaled ? kCursorSize : CursorSizeForDpi(dpi);
  for (const forms::Label* label : form.labels()) {
    const forms::Cursor& cursor = label->cursor();
    if (cursor.isDefault() || has(cursor.image)) continue;
    const int id = unscaled ? IconResourceId(cursor.image) : ScaledCursorResourceId(cursor.image);
    const POINT hotSpot = unscaled ? HotSpot(cursor.image) : ScaledHotSpotOf(cursor.image, size);
    if (HCURSOR built = id ? CursorFromIcon(instance, id, size, hotSpot) : nullptr)
      cursors_.emplace_back(cursor.image, built);
    else
      everyOne = false;
  }
  return everyOne;
}

bool CursorSet::has(std::string_view image) const {
  for (const auto& [name, built] : cursors_)
    if (name == image) return true;
  return false;
}

HCURSOR CursorSet::get(const forms::Cursor& cursor) const {
  for (const auto& [name, built] : cursors_)
    if (name == cursor.image) return built;
  return LoadCursorA(nullptr, IDC_ARROW);
}

}  // namespace win32_host
