// Writes the translation template of what the program tells a screen reader, from the tables that hold it:
// the controls' names and counted units, the texts a control is named by, the window's description and the
// announcements. The product's name stays as it is.

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "app/control_table.h"
#include "app/form1_spec.h"
#include "timekeeping/run_control.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

class Template {
 public:
  void text(std::string_view english, std::string_view note) {
    if (!english.empty() && written_.insert(std::string(english)).second)
      std::printf("#. %s\nmsgid %s\nmsgstr \"\"\n\n", std::string(note).c_str(), Quoted(english).c_str());
  }
  void count(std::string_view one, std::string_view other) {
    if (written_.insert(std::string(one)).second)
      std::printf(
          "#. What a display counts, said after its number: \"1 %s\", \"12 %s\".\nmsgid %s\n"
          "msgid_plural %s\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n\n",
          std::string(one).c_str(), std::string(other).c_str(), Quoted(one).c_str(), Quoted(other).c_str());
  }

 private:
  std::set<std::string> written_;
};

}  // namespace

// program_texts [FILE]: writes the template to FILE, or to the standard output.
int main(int argc, char** argv) {
  if (argc > 1 && !std::freopen(argv[1], "w", stdout)) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
  Template pot;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    const forms::AccessibleSpec& accessible = row.accessible;
    if (accessible.naming == forms::AccessibleNaming::Count) {
      pot.count(accessible.nameOfOne, accessible.name);
      continue;
    }
    if (accessible.naming ==
        forms::AccessibleNaming::ByText) {  // the top pusher, showing the run control's words
      pot.text(timekeeping::kStartText,
               "A screen reader's name for the top pusher while the next click starts.");
      pot.text(timekeeping::kStopText,
               "A screen reader's name for the top pusher while the next click stops.");
    }
    pot.text(accessible.name, "A screen reader's name for a pusher.");
  }
  pot.text(app::kForm1Spec.accessible.description, "What the window is, as a screen reader says it.");
  for (const forms::TimerSpec& row : app::kTimerTable) {
    pot.text(row.announcements.started, "Announced by a screen reader as the count starts.");
    pot.text(row.announcements.stopped, "Announced by a screen reader as the count stops.");
  }
  for (const forms::ClickAnnouncement& row : app::kClickAnnouncements)
    pot.text(row.words, "Announced by a screen reader as a pusher is clicked.");
  return 0;
}
