#pragma once

#include "harness/geometry.h"

namespace reliability {

// Where a display at `percent` % puts the form's own pixels: the edge at x lies at round(x * percent / 100).
struct DisplayScale {
  int percent = 100;

  int toDevice(int client) const { return (2 * client * percent + 100) / 200; }
  // The client pixel whose device span holds device pixel `device` (not below zero).
  int toClient(int device) const {
    int client = device * 100 / percent;
    while (toDevice(client + 1) <= device) ++client;
    while (client > 0 && toDevice(client) > device) --client;
    return client;
  }
  desktop::Rect toDevice(desktop::Rect client) const {
    const int left = toDevice(client.left);
    const int top = toDevice(client.top);
    return {left, top, toDevice(client.left + client.width) - left,
            toDevice(client.top + client.height) - top};
  }
  desktop::Size toDevice(desktop::Size client) const {
    return {toDevice(client.width), toDevice(client.height)};
  }
  // The device pixel in the middle of a client pixel's span.
  desktop::Point middleOf(desktop::Point client) const {
    return {(toDevice(client.x) + toDevice(client.x + 1)) / 2,
            (toDevice(client.y) + toDevice(client.y + 1)) / 2};
  }
};

}  // namespace reliability
