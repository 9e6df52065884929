// The control table and the artwork drawn for it fit together, or the build names the row that does not: a
// cursor the artwork did not draw or the hosts do not carry would show as the arrow, and a skin drawn for
// other boxes would show its pushers, captions and colons where the controls no longer are.

#include <string_view>

#include "app/control_table.h"
#include "app/row_check.h"
#include "resources/cursor_hot_spots.h"
#include "resources/cursor_resources.h"
#include "resources/skin_controls.h"

namespace app {

// What can be wrong with a row, as the compiler names it.
struct CursorNotDrawn;                // redraw the artwork
struct CursorNotInTheHostsResources;  // not in resources/cursors.cmake
struct NoPusherDrawnUnder;            // a push button: redraw the artwork
struct SkinDrawnForAnotherBox;        // or for a control the table no longer has: redraw the artwork

namespace {

template <class Entries, class Matches>
consteval bool AnyOf(const Entries& entries, Matches matches) {
  for (const auto& entry : entries)
    if (matches(entry)) return true;
  return false;
}

consteval bool NamesACursorNotIn(const forms::LabelSpec& row, const auto& cursors) {
  const std::string_view image = row.cursor.image;
  return !row.cursor.isDefault() &&
         !AnyOf(
             cursors, [image](const auto& cursor) consteval { return cursor.name == image; });
}

static_assert(RowCheck<FirstRowThat(
                           kLabelTable, [](const forms::LabelSpec& row) consteval {
                             return NamesACursorNotIn(row, cursor_hot_spots::kCursorHotSpots);
                           }),
                       CursorNotDrawn>::kPassed);

static_assert(RowCheck<FirstRowThat(
                           kLabelTable, [](const forms::LabelSpec& row) consteval {
                             return NamesACursorNotIn(row, cursor_resources::kCursorResources);
                           }),
                       CursorNotInTheHostsResources>::kPassed);

static_assert(RowCheck<FirstRowThat(
                           kLabelTable, [](const forms::LabelSpec& row) consteval {
                             return row.accessible.role == forms::AccessibleRole::PushButton &&
                                    !AnyOf(
                                        skin_controls::kDrawnControls, [&row](const auto& drawn) consteval {
                                          return drawn.pusher && drawn.name == row.name;
                                        });
                           }),
                       NoPusherDrawnUnder>::kPassed);

static_assert(
    RowCheck<FirstRowThat(
                 skin_controls::kDrawnControls, [](const skin_controls::DrawnControl& drawn) consteval {
                   return !AnyOf(
                       kLabelTable, [&drawn](const forms::LabelSpec& row) consteval {
                         return drawn.name == row.name && row.box.left == drawn.left &&
                                row.box.top == drawn.top && row.box.width == drawn.width &&
                                row.box.height == drawn.height;
                       });
                 }),
             SkinDrawnForAnotherBox>::kPassed);

}  // namespace
}  // namespace app
