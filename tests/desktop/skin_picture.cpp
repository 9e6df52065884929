#include "skin_picture.h"

#include "harness/bmp555.h"

const desktop::Image& SkinPicture() {
  static const desktop::Image skin = desktop::ReadBmp555(STOPWATCH_SKIN_BMP);
  return skin;
}
