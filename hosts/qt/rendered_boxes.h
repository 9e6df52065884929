#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/label.h"

namespace qt_host {

// Each label keeps the boxes of this many texts: every text a tick or seconds display shows, and the minutes
// around the current one.
constexpr std::size_t kBoxesPerLabel = 64;

// Each label's box as drawn, in device pixels, for each text it has shown lately, kept where `draw` puts it
// (an X pixmap, named by its id; an image of the box's pixels): a tick puts the box in again instead of
// laying out and drawing its text. The displays show few texts over and over ("0" to "60"), but minutes
// have no limit, so each label keeps its `capacity` texts used last, and `release` lets go of each box
// dropped.
template <typename Kept>
class RenderedBoxes {
 public:
  using Draw = std::function<Kept(const forms::Label&)>;
  using Release = std::function<void(Kept&)>;

  RenderedBoxes(std::size_t capacity, Draw draw, Release release = [](Kept&) {})
      : capacity_(capacity), draw_(std::move(draw)), release_(std::move(release)) {}
  ~RenderedBoxes() { clear(); }
  RenderedBoxes(const RenderedBoxes&) = delete;
  RenderedBoxes& operator=(const RenderedBoxes&) = delete;

  // The label's box showing its current text; drawn only if not kept.
  const Kept& get(const forms::Label& label);
  void clear();

 private:
  struct Box {
    std::string text;
    Kept kept{};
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

template <typename Kept>
const Kept& RenderedBoxes<Kept>::get(const forms::Label& label) {
  auto owner =
      std::find_if(labels_.begin(), labels_.end(), [&](const LabelBoxes& l) { return l.label == &label; });
  if (owner == labels_.end()) {
    labels_.push_back({&label, {}, {}});
    owner = labels_.end() - 1;
    owner->hashes.reserve(capacity_);
    owner->boxes.reserve(capacity_);
  }
  std::vector<Box>& boxes = owner->boxes;
  const std::size_t hash = std::hash<std::string_view>()(label.text());
  ++uses_;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (owner->hashes[i] == hash && boxes[i].text == label.text())
      return boxes[i].lastUse = uses_, boxes[i].kept;
  std::size_t slot = boxes.size();
  if (slot < capacity_) {
    boxes.emplace_back();
    owner->hashes.push_back(hash);
  } else {
    slot = static_cast<std::size_t>(
        std::min_element(boxes.begin(), boxes.end(),
                         [](const Box& a, const Box& b) { return a.lastUse < b.lastUse; }) -
        boxes.begin());
    owner->hashes[slot] = hash;
    release_(boxes[slot].kept);
  }
  Box* const box = &boxes[slot];
  box->text = label.text();
  box->kept = draw_(label);
  box->lastUse = uses_;
  return box->kept;
}

template <typename Kept>
void RenderedBoxes<Kept>::clear() {
  for (LabelBoxes& owner : labels_)
    for (Box& box : owner.boxes) release_(box.kept);
  labels_.clear();
}

}  // namespace qt_host
