#pragma once

#include <QImage>
#include <QRegion>
#include <QWindow>

namespace qt_host {

// On Wayland the colour key is the surface's alpha: the window is painted into Qt's backing store as on X,
// then every pixel of the key's colour is made fully transparent and every other stays opaque, and the input
// region is the same shape as on X, so sight and input both pass through exactly the key's pixels.

// Whether the window's surfaces are Wayland ones.
bool OnWayland();

// Asks for a surface with an 8-bit alpha channel; before the window is created.
void AskForAlphaChannel(QWindow& window);

// Makes the pixels of `devicePixels` (in the image's device pixels) whose colour is `key` fully
// transparent, 0x00000000 in the backing store's premultiplied pixels.
void MakeColourTransparent(QImage& image, const QRegion& devicePixels, QRgb key);

// Sets the window's input region to the surface pixels that hold any pixel of `devicePixels`, and its window
// geometry to their bounds: Wayland's input region counts surface pixels, which at a buffer scale of 2 are
// 2 x 2 device pixels.
void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels);

}  // namespace qt_host
