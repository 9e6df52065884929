// The control table and the artwork drawn for it fit together, or the build names the row that does not: a
// cursor the artwork did not draw or the hosts do not carry would show as the arrow, and a skin drawn for
// other boxes would show its pushers, captions and colons where the controls no longer are.

#include "app/control_table.h"
#include "app/row_check.h"
#include "resources/cursor_hot_spots.h"
#include "resources/cursor_resources.h"
#include "resources/skin_controls.h"

namespace app {
namespace {

template <class Entries>
consteval bool Lists(const Entries& entries, std::string_view name) {
  for (const auto& entry : entries)
    if (entry.name == name) return true;
  return false;
}

consteval Row FirstCursorNotDrawn() {
  for (const forms::LabelSpec& row : kLabelTable)
    if (!row.cursor.isDefault() && !Lists(cursor_hot_spots::kCursorHotSpots, row.cursor.image))
      return Row(row.name);
  return Row();
}
template <Row row>
struct CursorNotDrawn {
  static_assert(row.Fits(), "the control table names a cursor the artwork does not draw: redraw the artwork");
  static constexpr bool kChecked = true;
};
static_assert(CursorNotDrawn<FirstCursorNotDrawn()>::kChecked);

consteval Row FirstCursorNotCarried() {
  for (const forms::LabelSpec& row : kLabelTable)
    if (!row.cursor.isDefault() && !Lists(cursor_resources::kCursorResources, row.cursor.image))
      return Row(row.name);
  return Row();
}
template <Row row>
struct CursorNotInTheHostsResources {
  static_assert(row.Fits(), "the control table names a cursor that resources/cursors.cmake does not list");
  static constexpr bool kChecked = true;
};
static_assert(CursorNotInTheHostsResources<FirstCursorNotCarried()>::kChecked);

consteval Row FirstPushButtonWithoutAPusher() {
  for (const forms::LabelSpec& row : kLabelTable) {
    if (row.accessible.role != forms::AccessibleRole::PushButton) continue;
    bool drawn = false;
    for (const auto& control : skin_controls::kDrawnControls)
      drawn = drawn || (control.pusher && control.name == row.name);
    if (!drawn) return Row(row.name);
  }
  return Row();
}
template <Row row>
struct NoPusherDrawnUnder {
  static_assert(row.Fits(),
                "a push button of the control table has no pusher in the skin: redraw the artwork");
  static constexpr bool kChecked = true;
};
static_assert(NoPusherDrawnUnder<FirstPushButtonWithoutAPusher()>::kChecked);

consteval bool HasBox(const skin_controls::DrawnControl& control) {
  for (const forms::LabelSpec& row : kLabelTable)
    if (control.name == row.name)
      return row.box.left == control.left && row.box.top == control.top && row.box.width == control.width &&
             row.box.height == control.height;
  return false;
}
consteval Row FirstControlDrawnForAnotherBox() {
  for (const auto& control : skin_controls::kDrawnControls)
    if (!HasBox(control)) return Row(control.name);
  return Row();
}
template <Row row>
struct SkinDrawnForAnotherBox {
  static_assert(
      row.Fits(),
      "the skin was drawn for another box of this control, or for a control the table no longer has: "
      "redraw the artwork");
  static constexpr bool kChecked = true;
};
static_assert(SkinDrawnForAnotherBox<FirstControlDrawnForAnotherBox()>::kChecked);

}  // namespace
}  // namespace app
