#include "rendered_boxes.h"

#include <algorithm>
#include <string_view>

namespace qt_host {

const QImage& RenderedBoxes::get(const forms::Label& label) {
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
      return boxes[i].lastUse = uses_, boxes[i].image;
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
  }
  Box* const box = &boxes[slot];
  box->text = label.text();
  box->image = draw_(label);
  box->lastUse = uses_;
  return box->image;
}

}  // namespace qt_host
