#include "cursor_set.h"

#include "forms/label.h"
#include "resource_names.h"
#include "cursor_hot_spots.h"

namespace win32_host {
namespace {

constexpr int kCursorSize = 32;  // the size the hot spots are given for

POINT HotSpot(std::string_view name) {
  const auto spot = cursor_hot_spots::HotSpotOf(name);
  return {spot.x, spot.y};
}

// An icon turned into a cursor: same pictures, plus the point that clicks.
HCURSOR CursorFromIcon(HINSTANCE instance, int iconId, POINT hotSpot) {
  HICON icon = static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, kCursorSize, kCursorSize, LR_DEFAULTCOLOR));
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
  for (const auto& [name, cursor] : cursors_) DestroyCursor(cursor);
}

void CursorSet::build(HINSTANCE instance, const forms::Form& form) {
  for (const forms::Label* label : form.labels()) {
    const forms::Cursor& cursor = label->cursor();
    if (cursor.isDefault() || has(cursor.image)) continue;
    const int id = IconResourceId(cursor.image);
    if (HCURSOR built = id ? CursorFromIcon(instance, id, HotSpot(cursor.image)) : nullptr)
      cursors_.emplace_back(cursor.image, built);
  }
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
