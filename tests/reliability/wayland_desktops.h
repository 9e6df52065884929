#pragma once

#include <memory>
#include <string>

#include "harness/child_process.h"
#include "harness/geometry.h"
#include "harness/image.h"
#include "harness/scratch_directory.h"

namespace reliability {

// A Wayland compositor with one output, started for one scenario, and the person in front of it: what its
// output shows and a mouse on it, both in the output's device pixels.
class WaylandDesktop {
 public:
  virtual ~WaylandDesktop() = default;

  // The socket clients connect to, under the scratch directory as XDG_RUNTIME_DIR.
  virtual const std::string& socket() const = 0;
  // How the compositor's log is read back, for failure messages.
  virtual std::string log() const = 0;
  virtual desktop::Image capture() const = 0;
  virtual void moveTo(desktop::Point output) = 0;
  virtual void press() = 0;
  virtual void release() = 0;
  // Takes the pointer to a corner of the output, out of the way of what a capture looks at.
  virtual void parkPointer() = 0;
  // Where the cursor may show while the pointer is parked.
  virtual desktop::Rect parkedCursor() const = 0;
};

enum class Compositor { kWeston, kKwin, kSway, kMutter };

std::string Describe(Compositor compositor);
// Whether the compositor's programs are installed; the reason if not.
std::string WhatIsMissing(Compositor compositor);
// Starts the compositor with its output at `percent` % (100 or 200; sway and kwin also take fractional
// scales such as 125 and 150).
// Throws std::runtime_error if it does not come up.
std::unique_ptr<WaylandDesktop> StartWaylandDesktop(Compositor compositor, int percent,
                                                    const desktop::ScratchDirectory& scratch);

}  // namespace reliability
