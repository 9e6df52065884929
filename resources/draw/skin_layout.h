#pragma once

#include "pusher_shape.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "app/control_table.h"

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

// The box of the program's control `name`, from its control table.
consteval QRect BoxOf(const char* name) {
  const forms::Rect box = app::LabelNamed(name).box;
  return QRect(box.left, box.top, box.width, box.height);
}

// The program draws the minutes, seconds and ticks counters into these boxes.
constexpr QRect kMinutesBox = BoxOf("lblmin");
constexpr QRect kSecondsBox = BoxOf("lblsec");
constexpr QRect kTicksBox = BoxOf("lblmilsec");

// The pushers sit radially around the case. The program lays click areas
// over them: the boxes of start/stop ("cmdstart"), reset ("cmdreset") and
// close ("Label1"). The caps are sized and turned so each area lies on its
// cap: only the start/stop area's top row (above the drawing) and a few
// pixels at the upper-left corner of reset and the upper-right corner of
// close fall off the rounded ends.
constexpr PusherGeometry kStartStopPusher{QPointF(228.5, 118.5),     0.0,
                                          /*capHalfWidth=*/15.5,     /*capOuterLength=*/5.5,
                                          /*capInnerLength=*/5.5,
                                          /*outerCornerRadius=*/3.0, /*innerCornerRadius=*/1.5,
                                          /*stemHalfWidth=*/5.0,     /*stemLength=*/30.0};

constexpr PusherGeometry kResetPusher{QPointF(164.5, 152.5),     -42.0,
                                      /*capHalfWidth=*/9.75,     /*capOuterLength=*/7.5,
                                      /*capInnerLength=*/7.0,
                                      /*outerCornerRadius=*/7.0, /*innerCornerRadius=*/2.0,
                                      /*stemHalfWidth=*/4.5,     /*stemLength=*/28.0};

constexpr PusherGeometry kClosePusher{QPointF(296.5, 132.5),     26.3,
                                      /*capHalfWidth=*/9.75,     /*capOuterLength=*/6.0,
                                      /*capInnerLength=*/6.0,
                                      /*outerCornerRadius=*/7.0, /*innerCornerRadius=*/2.0,
                                      /*stemHalfWidth=*/4.5,     /*stemLength=*/30.0};

}  // namespace artwork::skin
