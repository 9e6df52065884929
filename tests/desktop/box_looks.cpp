#include "box_looks.h"

#include "harness/wait.h"

using desktop::Image;

bool KeepsChanging(const desktop::StopwatchSession& session, desktop::Rect box, int changes) {
  Image last = session.capture(box);
  for (int i = 0; i < changes; ++i) {
    const auto next = WaitForChange(session, box, last);
    if (!next) return false;
    last = *next;
  }
  return true;
}

bool StaysUnchanged(const desktop::StopwatchSession& session, desktop::Rect box,
                    std::chrono::milliseconds period) {
  const Image first = session.capture(box);
  return desktop::HoldsThroughout([&] { return session.capture(box) == first; }, period);
}

std::optional<Image> WaitForChange(const desktop::StopwatchSession& session, desktop::Rect box,
                                   const Image& before) {
  Image now;
  if (!desktop::WaitUntil([&] { return (now = session.capture(box)) != before; })) return std::nullopt;
  return now;
}
