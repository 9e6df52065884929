#pragma once

#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <vector>

#include "forms/timer_announcements.h"
#include "forms/told_changes.h"

class QObject;
class QWindow;

namespace forms {
class Form;
class Label;
class Timer;
struct Rect;
}  // namespace forms

namespace qt_host {

// Makes a form's window and its windowless labels readable and operable by screen readers, through Qt's
// accessibility interfaces (on Linux Qt's AT-SPI bridge carries them to the screen reader). What each label
// is and does comes from the form; nothing is built until assistive technology asks.
//
// Qt's bridge learns of a window's activation from the application's events, and only once it has reached
// the accessibility bus, which it does some time after start-up: a window the window manager made active
// before then would never be announced, so it is told active once the bridge is up.
class FormAccessibility final : public QAccessible::ActivationObserver {
 public:
  FormAccessibility(QWindow& window, forms::Form& form);
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;
  ~FormAccessibility() override;

  // The accessibility of a live form window, or null.
  static FormAccessibility* of(const QObject* window);

  // From the host's textChanged: the told changes are told once the current event is handled.
  void textChanged(const forms::Label& label);
  // From the host's timerChanged: a timer's start or stop is announced once the current event is handled.
  void timerChanged(const forms::Timer& timer);
  // From the host's labelClicked: the click's words, if it has any, likewise.
  void labelClicked(const forms::Label& label);

  QWindow& window() const { return window_; }
  const forms::Form& form() const { return form_; }
  int labelCount() const;
  // The window's children: the labels, then the announcement, which shows only while it is announced.
  int childCount() const { return labelCount() + 1; }
  QAccessibleInterface* childInterface(int index);
  const QString& announcement() const { return announcement_; }
  const forms::Label& label(int index) const;
  // Made on first use, kept until the window goes.
  QAccessibleInterface* labelInterface(int index);
  int indexOf(const QAccessibleInterface* child) const;
  // The label under a point on the screen, by the form's own hit test; -1 for none.
  int indexAt(QPoint screen) const;
  // Runs the label's accessible action from the event loop, after the screen reader's call has returned.
  void doAction(const forms::Label& label);

  // Where client pixels are on the screen and back, in the screen's device pixels: the only two places they
  // are mapped for accessibility. Qt 6.4's bridge passes them to the screen reader unconverted.
  QRect screenBox(const forms::Rect& box) const;
  QPoint clientPoint(QPoint screen) const;

 private:
  int indexOf(const forms::Label& label) const;
  void tellChanges();
  void announce();
  void accessibilityActiveChanged(bool active) override;
  void tellActiveWindow();

  QWindow& window_;
  forms::Form& form_;
  forms::ToldChanges told_;
  std::vector<QAccessible::Id> labelIds_;  // per label of the form; 0 until made
  QAccessible::Id announcementId_ = 0;     // 0 until made
  QString announcement_;                   // the last announced
  forms::TimerAnnouncements announcements_;
};

}  // namespace qt_host
