#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/label.h"

namespace qt_host {

// Each label's box as drawn, in device pixels, for each text it has shown lately: a tick puts the box in
// again instead of laying out and drawing its text. The displays show few texts over and over ("0" to
// "60"), but minutes have no limit, so each label keeps its `capacity` texts used last.
class RenderedBoxes {
 public:
  using Draw = std::function<QImage(const forms::Label&)>;

  RenderedBoxes(std::size_t capacity, Draw draw) : capacity_(capacity), draw_(std::move(draw)) {}

  // The label's box showing its current text; drawn only if not kept.
  const QImage& get(const forms::Label& label);
  void clear() { labels_.clear(); }

 private:
  struct Box {
    std::string text;
    QImage image;
    std::uint64_t lastUse = 0;
  };
  struct LabelBoxes {
    const forms::Label* label;
    std::vector<std::size_t> hashes;  // of each box's text, side by side: a look-up reads a few cache lines
    std::vector<Box> boxes;
  };

  std::size_t capacity_;
  Draw draw_;
  std::uint64_t uses_ = 0;
  std::vector<LabelBoxes> labels_;
};

}  // namespace qt_host
