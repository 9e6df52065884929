#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "forms/accessible.h"
#include "forms/cursor.h"
#include "forms/geometry.h"
#include "forms/mouse.h"
#include "forms/native_handle.h"

namespace translations {
class Messages;
struct Catalog;
}  // namespace translations

namespace forms {

class Host;
class Label;
class Painter;
class Timer;

struct FormSpec {
  const char* title;
  Size clientSize;
  const char* background;  // resource name of the picture drawn unscaled from the client origin
  const char* icon;        // resource name of the window's icon
  AccessibleWindowSpec accessible{};
};

// A top-level window with a background picture and windowless labels. The form routes the host's raw mouse
// input to its labels and its own MouseDown, so every host shares the same rules:
// - a press inside a label's box belongs to that label and never reaches MouseDown;
// - a click is a left press and release over the same label;
// - of a double click only the first click counts;
// - a press the system cancels (it took the pointer away) clicks nothing when its release comes later.
class Form {
 public:
  explicit Form(const FormSpec& spec);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form() = default;

  std::string_view title() const { return title_; }
  Size clientSize() const { return clientSize_; }
  std::string_view background() const { return background_; }
  std::string_view icon() const { return icon_; }
  const AccessibleWindowSpec& accessible() const { return accessible_; }
  // The language a screen reader is told everything in, which the host chooses as the user's; English until
  // then.
  translations::Messages messages() const;
  void setMessages(const translations::Messages& messages);
  // A text of the form's (a name, a description, an announcement) in that language.
  std::string_view inUserLanguage(std::string_view english) const;
  const std::vector<Label*>& labels() const { return labels_; }
  const std::vector<Timer*>& timers() const { return timers_; }
  Label* findLabel(std::string_view name) const;
  // What is announced of a click on the label, or nothing.
  std::string_view clickAnnouncement(const Label& label) const;
  void announceClicks(std::span<const ClickAnnouncement> rows) { clickAnnouncements_ = rows; }
  Timer* findTimer(std::string_view name) const;

  std::function<void()> Load;
  std::function<void(const MouseDownArgs&)> MouseDown;

  // The host's side: attach before loading; then feed input and paint requests in client coordinates.
  void attach(Host* host) { host_ = host; }
  void load();
  void mousePressed(MouseButton button, int shift, Point position);
  // The press just delivered was the second press of a double click.
  void mouseDoubleClicked();
  void mouseReleased(MouseButton button, Point position);
  // The window lost the pointer during a press (another window took the capture or grab, or the system
  // cancelled the mode): the press clicks nothing.
  void mousePressCancelled();
  // Assistive technology ran the label's accessible action: a press runs its Click, as a mouse click does.
  void doAccessibleAction(const Label& label);
  const Label* labelAt(Point position) const;
  Cursor cursorAt(Point position) const;
  void paint(Painter& painter, const Rect& area) const;

  // The handlers' side.
  NativeHandle hWnd() const;
  void end();  // ends the program at once: no further handler runs
  bool ended() const { return ended_; }

  // The controls' side.
  void add(Label& label) { labels_.push_back(&label); }
  void add(Timer& timer) { timers_.push_back(&timer); }
  void textChanged(const Label& label);
  void timerChanged(const Timer& timer);
  // Runs a handler; an error escaping it is reported by the host and ends the program.
  void dispatch(const std::function<void()>& handler);

 private:
  Label* labelAt(Point position);
  void click(const Label& label);

  std::string_view title_;
  Size clientSize_;
  std::string_view background_;
  std::string_view icon_;
  AccessibleWindowSpec accessible_;
  std::vector<Label*> labels_;
  std::vector<Timer*> timers_;
  std::span<const ClickAnnouncement> clickAnnouncements_;
  const translations::Catalog* language_ = nullptr;  // English
  Host* host_ = nullptr;
  Label* pressedLabel_ = nullptr;  // the label a left press went down on, until its release
  bool ended_ = false;
};

}  // namespace forms
