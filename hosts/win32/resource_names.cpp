#include "resource_names.h"

#include "resources/resource_ids.h"

namespace win32_host {
namespace {

struct NamedResource {
  std::string_view name;
  int id;
};

constexpr NamedResource kIcons[] = {
    {"appicon", STOPWATCH_ICON_APPLICATION},
    {"close", STOPWATCH_ICON_CLOSE},
    {"reset", STOPWATCH_ICON_RESET},
    {"startstop", STOPWATCH_ICON_STARTSTOP},
};

constexpr NamedResource kScaledCursors[] = {
    {"close", STOPWATCH_ICON_CLOSE_SCALED},
    {"reset", STOPWATCH_ICON_RESET_SCALED},
    {"startstop", STOPWATCH_ICON_STARTSTOP_SCALED},
};

constexpr NamedResource kBitmaps[] = {{"skin", STOPWATCH_BITMAP_SKIN}};

template <std::size_t N>
int Find(const NamedResource (&table)[N], std::string_view name) {
  for (const NamedResource& row : table)
    if (row.name == name) return row.id;
  return 0;
}

}  // namespace

int IconResourceId(std::string_view name) {
  return Find(kIcons, name);
}
int BitmapResourceId(std::string_view name) {
  return Find(kBitmaps, name);
}
int ScaledCursorResourceId(std::string_view name) {
  return Find(kScaledCursors, name);
}

}  // namespace win32_host
