// Writes what a screen reader is to find of each row of the control table as the program starts, for the
// screen-reader tests: one JSON object a line, in the table's order, with the row's name, role, the name the
// forms layer gives the label built from it, its text (null for a button) and its box.
//
// usage: control_children OUTPUT.json

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "forms/form.h"
#include "forms/label.h"

namespace {

// The control names and texts are plain ASCII without quotes or backslashes.
std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: control_children OUTPUT.json\n");
    return 2;
  }
  forms::Form form{{"Children", {1, 1}, "", ""}};
  std::vector<std::unique_ptr<forms::Label>> labels;
  std::string json;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    const forms::Label& label = *labels.emplace_back(std::make_unique<forms::Label>(form, row));
    const bool button = row.accessible.role == forms::AccessibleRole::PushButton;
    json += "{\"control\": " + Quoted(row.name) + ", \"role\": " + Quoted(button ? "push button" : "label") +
            ", \"name\": " + Quoted(label.accessibleName()) +
            ", \"text\": " + (button ? std::string("null") : Quoted(row.text)) + ", \"box\": [" +
            std::to_string(row.box.left) + ", " + std::to_string(row.box.top) + ", " +
            std::to_string(row.box.width) + ", " + std::to_string(row.box.height) + "]}\n";
  }
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file || std::fputs(json.c_str(), file) < 0 || std::fclose(file) != 0) {
    std::fprintf(stderr, "control_children: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
