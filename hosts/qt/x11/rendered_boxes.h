#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/label.h"

namespace qt_host {

// Each label's box as drawn, in device pixels, for each text it has shown lately, kept where `draw` puts it
// (an X pixmap, named by its id): a tick puts the box in again instead of laying out and drawing its text.
// The displays show few texts over and over ("0" to "60"), but minutes have no limit, so each label keeps its
// `capacity` texts used last, and `release` lets go of each box dropped.
class RenderedBoxes {
 public:
  using Draw = std::function<std::uint32_t(const forms::Label&)>;
  using Release = std::function<void(std::uint32_t)>;

  RenderedBoxes(std::size_t capacity, Draw draw, Release release)
      : capacity_(capacity), draw_(std::move(draw)), release_(std::move(release)) {}
  ~RenderedBoxes() { clear(); }
  RenderedBoxes(const RenderedBoxes&) = delete;
  RenderedBoxes& operator=(const RenderedBoxes&) = delete;

  // The label's box showing its current text; drawn only if not kept.
  std::uint32_t get(const forms::Label& label);
  void clear();

 private:
  struct Box {
    std::string text;
    std::uint32_t kept = 0;
    std::uint64_t lastUse = 0;
  };
  struct LabelBoxes {
    const forms::Label* label;
    std::vector<std::size_t> hashes;  // of each box's text, side by side: a look-up reads a few cache lines
    std::vector<Box> boxes;
  };

  std::size_t capacity_;
  Draw draw_;
  Release release_;
  std::uint64_t uses_ = 0;
  std::vector<LabelBoxes> labels_;
};

}  // namespace qt_host
