#include "rendered_boxes.h"

#include <algorithm>
#include <string_view>

namespace qt_host {

std::uint32_t RenderedBoxes::get(const forms::Label& label) {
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

void RenderedBoxes::clear() {
  for (const LabelBoxes& owner : labels_)
    for (const Box& box : owner.boxes) release_(box.kept);
  labels_.clear();
}

}  // namespace qt_host
