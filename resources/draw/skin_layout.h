#pragma once

#include "cursor_designs.h"
#include "pusher_shape.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <string_view>

#include "app/control_table.h"
#include "app/row_check.h"

// Where things sit on the skin. Pixel (x, y) covers [x, x+1) x [y, y+1), so a
// shape that fills pixels a..b spans a to b+1 in painter coordinates.
namespace artwork::skin {

constexpr int kWidth = 504;
constexpr int kHeight = 360;

// Nothing is drawn outside this rectangle (corners inclusive).
constexpr QRect kDrawingBounds{QPoint(148, 113), QPoint(338, 334)};

// The round case fills pixels 148..338 x 144..334; the pendant under the top
// pusher takes the dark body up to row 130.
constexpr QPointF kCaseCentre{243.5, 239.5};
constexpr double kCaseRadius = 95.5;
constexpr double kBezelOuterRadius = 92.0;
constexpr double kFaceRadius = 85.5;

constexpr QRectF kPanel{174.0, 201.0, 134.0, 41.0};  // pixels 174..307 x 201..241
constexpr double kPanelCornerRadius = 5.0;

// The box of a row of the program's control table.
constexpr QRect BoxOf(const forms::LabelSpec& control) {
  return QRect(control.box.left, control.box.top, control.box.width, control.box.height);
}

// The displays, left to right on the panel: each has its caption under it, and a colon stands between two.
struct Display {
  const forms::LabelSpec* control;
  const char* caption;
};
constexpr Display kDisplays[] = {
    {&app::LabelNamed("lblmin"), "MIN"},
    {&app::LabelNamed("lblsec"), "SEC"},
    {&app::LabelNamed("lblmilsec"), "TICK"},
};

// The pushers sit radially around the case, one under each push button's box of the control table, and that
// row names the cursor shown over it. Each cap is square to its box and fills it to a quarter pixel inside
// its edges, so that what shows of a cap is what a press reaches at every scale (the start/stop box's top row
// lies above the drawing); the stems still point at the case centre. Stems and caps are painted in this
// order.
struct Pusher {
  const forms::LabelSpec* control;
  PusherGeometry geometry;
  bool knurled;
  CursorDesign cursor;
};
// clang-format off
constexpr Pusher kPushers[] = {
    {&app::LabelNamed("cmdstart"),
     {.capCentre = QPointF(228.5, 116.875), .angleDegrees = 0.0, .capAngleDegrees = 0.0, .capHalfWidth = 12.25,
      .capOuterLength = 3.875, .capInnerLength = 3.875, .outerCornerRadius = 1.5, .innerCornerRadius = 1.0,
      .stemHalfWidth = 5.0, .stemLength = 31.5},
     /*knurled=*/true, kBlueArrowDown},
    {&app::LabelNamed("cmdreset"),
     {.capCentre = QPointF(164.5, 152.5), .angleDegrees = -42.0, .capAngleDegrees = -90.0, .capHalfWidth = 8.25,
      .capOuterLength = 4.25, .capInnerLength = 4.25, .outerCornerRadius = 3.0, .innerCornerRadius = 1.5,
      .stemHalfWidth = 4.5, .stemLength = 28.0},
     /*knurled=*/false, kGreyArrowDownRight},
    {&app::LabelNamed("Label1"),
     {.capCentre = QPointF(296.5, 132.5), .angleDegrees = 26.3, .capAngleDegrees = 0.0, .capHalfWidth = 8.25,
      .capOuterLength = 4.25, .capInnerLength = 4.25, .outerCornerRadius = 3.0, .innerCornerRadius = 1.5,
      .stemHalfWidth = 4.5, .stemLength = 30.0},
     /*knurled=*/false, kGreyArrowDownLeft},
};
// clang-format on

// The pusher under the box of the row named `control`.
consteval const Pusher& PusherOf(std::string_view control) {
  for (const Pusher& pusher : kPushers)
    if (control == pusher.control->name) return pusher;
  throw "no pusher under that control";
}

// Every push button of the control table has its pusher, and every pusher a cursor to show: the build of the
// artwork program names the row that has not.
struct PushButtonWithoutAPusher;
static_assert(app::RowCheck<app::FirstRowThat(
                                app::kLabelTable, [](const forms::LabelSpec& row) consteval {
                                  if (row.accessible.role != forms::AccessibleRole::PushButton) return false;
                                  for (const Pusher& pusher : kPushers)
                                    if (pusher.control == &row) return false;
                                  return true;
                                }),
                            PushButtonWithoutAPusher>::kPassed);
struct PusherWithoutACursor;
static_assert(app::RowCheck<app::FirstRowThat(
                                kPushers, [](const Pusher& pusher) consteval {
                                  return pusher.control->cursor.isDefault();
                                },
                                [](const Pusher& pusher) consteval { return pusher.control->name; }),
                            PusherWithoutACursor>::kPassed);

}  // namespace artwork::skin
