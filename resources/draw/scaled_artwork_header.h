#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace artwork {

struct SkinRender {
  int percent;
  QRect box;  // where the render lies on the scaled client area
};

struct SizedHotSpot {
  QString name;
  int size;
  QPoint hotSpot;
};

// Text of resources/include/resources/scaled_artwork.h: which renders of the skin and which
// cursor sizes the program carries for scaled displays.
QString scaledArtworkHeaderText(const std::vector<SkinRender>& skins, const std::vector<int>& cursorSizes,
                                const std::vector<SizedHotSpot>& hotSpots);

}  // namespace artwork
