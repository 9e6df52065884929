#pragma once

#include <QImage>
#include <QRegion>
#include <QWindow>

namespace qt_host {

// On Wayland the colour key is the surface's alpha: the window is drawn as on X, then every pixel of the
// key's colour is made fully transparent and every other stays opaque (surface_output.h), and the input
// region is the same shape as on X (input_region.h), so sight and input both pass through exactly the key's
// pixels.

// Asks for a surface with an 8-bit alpha channel; before the window is created.
void AskForAlphaChannel(QWindow& window);

// Makes the pixels of `devicePixels` (in the image's device pixels) whose colour is `key` fully
// transparent, 0x00000000 in premultiplied pixels.
void MakeColourTransparent(QImage& image, const QRegion& devicePixels, QRgb key);

}  // namespace qt_host
