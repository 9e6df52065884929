#include "rendered_boxes.h"

#include <algorithm>

namespace qt_host {

const QImage& RenderedBoxes::get(const forms::Label& label, double scale) {
  if (scale != scale_) {
    labels_.clear();
    scale_ = scale;
  }
  auto owner =
      std::find_if(labels_.begin(), labels_.end(), [&](const LabelBoxes& l) { return l.label == &label; });
  if (owner == labels_.end()) {
    labels_.push_back({&label, {}});
    owner = labels_.end() - 1;
    owner->boxes.reserve(capacity_);
  }
  std::vector<Box>& boxes = owner->boxes;
  ++uses_;
  for (Box& box : boxes)
    if (box.text == label.text()) return box.lastUse = uses_, box.image;
  Box* slot = nullptr;
  if (boxes.size() < capacity_) {
    slot = &boxes.emplace_back();
  } else {
    slot = &*std::min_element(boxes.begin(), boxes.end(),
                              [](const Box& a, const Box& b) { return a.lastUse < b.lastUse; });
  }
  slot->text = label.text();
  slot->image = draw_(label, scale);
  slot->lastUse = uses_;
  return slot->image;
}

std::size_t RenderedBoxes::size() const {
  std::size_t total = 0;
  for (const LabelBoxes& l : labels_) total += l.boxes.size();
  return total;
}

}  // namespace qt_host
