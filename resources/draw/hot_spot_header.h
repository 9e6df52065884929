#pragma once

#include <QPoint>
#include <QString>

#include <vector>

namespace artwork {

struct NamedHotSpot {
  QString name;
  QPoint hotSpot;  // in the 32 x 32 image
};

// Text of resources/include/resources/cursor_hot_spots.h, which the program includes.
QString hotSpotHeaderText(const std::vector<NamedHotSpot>& hotSpots);

}  // namespace artwork
