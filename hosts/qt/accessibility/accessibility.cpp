#include "accessibility.h"

#include <QAccessibleObject>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "forms/form.h"
#include "forms/label.h"
#include "qt_geometry.h"
#include "resources/pixel_rules.h"

namespace qt_host {
namespace {

std::vector<FormAccessibility*>& Live() {
  static std::vector<FormAccessibility*> live;
  return live;
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The form's window: its children are the form's labels, in the form's order.
class WindowInterface final : public QAccessibleObject {
 public:
  explicit WindowInterface(QWindow* window) : QAccessibleObject(window) {}

  bool isValid() const override { return QAccessibleObject::isValid() && accessibility(); }
  QWindow* window() const override { return static_cast<QWindow*>(object()); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
  int childCount() const override { return accessibility() ? accessibility()->childCount() : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return accessibility()->childInterface(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return accessibility() ? accessibility()->indexOf(child) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    return accessibility() ? child(accessibility()->indexAt({x, y})) : nullptr;
  }
  QAccessible::Role role() const override { return QAccessible::Window; }
  QString text(QAccessible::Text t) const override {
    if (!accessibility()) return {};
    const forms::Form& form = accessibility()->form();
    if (t == QAccessible::Name) return ToQString(form.inUserLanguage(form.accessible().name));
    if (t == QAccessible::Description) return ToQString(form.inUserLanguage(form.accessible().description));
    return {};
  }
  QRect rect() const override {
    if (!accessibility()) return {};
    return accessibility()->screenBox({0, 0, window()->width(), window()->height()});
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.active = window()->isActive();
    state.invisible = !window()->isVisible();
    return state;
  }

 private:
  FormAccessibility* accessibility() const { return FormAccessibility::of(object()); }
};

// A child of the window that is no object of its own and has no children: a label or the announcement.
class WindowlessChild : public QAccessibleInterface {
 public:
  explicit WindowlessChild(FormAccessibility& owner) : owner_(owner) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return &owner_.window(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  FormAccessibility& owner_;
};

// A windowless label: static text that reads out the label's text, or a push button whose press clicks it.
class LabelInterface final : public WindowlessChild,
                             public QAccessibleActionInterface,
                             public QAccessibleTextInterface {
 public:
  LabelInterface(FormAccessibility& owner, const forms::Label& label)
      : WindowlessChild(owner), label_(label) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(label_.accessibleName());
    if (t == QAccessible::Value && isStaticText()) return ToQString(label_.text());
    return {};
  }
  QRect rect() const override { return owner_.screenBox(label_.box()); }
  QAccessible::Role role() const override {
    return isStaticText() ? QAccessible::StaticText : QAccessible::Button;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = isStaticText();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && hasPress())
      return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && isStaticText())
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // QAccessibleActionInterface
  QStringList actionNames() const override { return hasPress() ? QStringList{pressAction()} : QStringList(); }
  void doAction(const QString& name) override {
    if (hasPress() && name == pressAction()) owner_.doAction(label_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // QAccessibleTextInterface: the label's text, read only, without a cursor or selections.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return currentText().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(currentText().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  bool isStaticText() const { return label_.accessible().role == forms::AccessibleRole::StaticText; }
  bool hasPress() const { return label_.accessible().action == forms::AccessibleAction::Press; }
  QString currentText() const { return ToQString(label_.text()); }

  const forms::Label& label_;
};

// What the window announces (the count started or stopped): a notification, never drawn, that the screen
// reader speaks as it is shown.
class AnnouncementInterface final : public WindowlessChild {
 public:
  using WindowlessChild::WindowlessChild;

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? owner_.announcement() : QString();
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;  // so a review of the window passes over it
    state.readOnly = true;
    return state;
  }
};

QAccessibleInterface* FormWindowInterfaces(const QString&, QObject* object) {
  if (FormAccessibility* accessibility = FormAccessibility::of(object))
    return new WindowInterface(&accessibility->window());
  return nullptr;
}

}  // namespace

FormAccessibility::FormAccessibility(QWindow& window, forms::Form& form)
    : window_(window), form_(form), told_(form), labelIds_(form.labels().size(), 0) {
  static const bool installed = [] {
    QAccessible::installFactory(&FormWindowInterfaces);
    return true;
  }();
  (void)installed;
  Live().push_back(this);
  QAccessible::installActivationObserver(this);
}

FormAccessibility::~FormAccessibility() {
  QAccessible::removeActivationObserver(this);
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (const QAccessible::Id id : labelIds_)
    if (id) QAccessible::deleteAccessibleInterface(id);
  if (announcementId_) QAccessible::deleteAccessibleInterface(announcementId_);
}

FormAccessibility* FormAccessibility::of(const QObject* window) {
  for (FormAccessibility* accessibility : Live())
    if (&accessibility->window_ == window) return accessibility;
  return nullptr;
}

int FormAccessibility::labelCount() const {
  return static_cast<int>(form_.labels().size());
}

const forms::Label& FormAccessibility::label(int index) const {
  return *form_.labels()[static_cast<std::size_t>(index)];
}

QAccessibleInterface* FormAccessibility::labelInterface(int index) {
  QAccessible::Id& id = labelIds_[static_cast<std::size_t>(index)];
  if (!id) id = QAccessible::registerAccessibleInterface(new LabelInterface(*this, label(index)));
  return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* FormAccessibility::childInterface(int index) {
  if (index < labelCount()) return labelInterface(index);
  if (!announcementId_)
    announcementId_ = QAccessible::registerAccessibleInterface(new AnnouncementInterface(*this));
  return QAccessible::accessibleInterface(announcementId_);
}

int FormAccessibility::indexOf(const QAccessibleInterface* child) const {
  for (std::size_t i = 0; i < labelIds_.size(); ++i)
    if (labelIds_[i] && QAccessible::accessibleInterface(labelIds_[i]) == child) return static_cast<int>(i);
  if (announcementId_ && QAccessible::accessibleInterface(announcementId_) == child) return labelCount();
  return -1;
}

int FormAccessibility::indexOf(const forms::Label& label) const {
  const auto& labels = form_.labels();
  return static_cast<int>(std::find(labels.begin(), labels.end(), &label) - labels.begin());
}

int FormAccessibility::indexAt(QPoint screen) const {
  const QPoint client = clientPoint(screen);
  const forms::Label* label = std::as_const(form_).labelAt({client.x(), client.y()});
  return label ? indexOf(*label) : -1;
}

void FormAccessibility::doAction(const forms::Label& label) {
  QMetaObject::invokeMethod(
      &window_, [this, &label] { form_.doAccessibleAction(label); }, Qt::QueuedConnection);
}

// Qt's global positions are its own pixels from the screen's origin, which lies at the same place in the
// screen's device pixels. A skin coordinate x lies at round(x * ratio) device pixels from the window's.
QRect FormAccessibility::screenBox(const forms::Rect& box) const {
  const double ratio = window_.devicePixelRatio();
  const QPoint screenOrigin = window_.screen() ? window_.screen()->geometry().topLeft() : QPoint();
  const QPoint window = window_.mapToGlobal(QPoint(0, 0)) - screenOrigin;
  const auto device = [ratio](int x) { return pixel_rules::ToDevice(x, {ratio}); };
  // The window's own position, which can lie left of the screen, as Qt places it: halves away from zero.
  const QPoint origin = screenOrigin + QPoint(qRound(window.x() * ratio), qRound(window.y() * ratio));
  return QRect(
      QPoint(origin.x() + device(box.left), origin.y() + device(box.top)),
      QPoint(origin.x() + device(box.left + box.width) - 1, origin.y() + device(box.top + box.height) - 1));
}

// A device pixel belongs to the skin pixel whose span holds it.
QPoint FormAccessibility::clientPoint(QPoint screen) const {
  const double ratio = window_.devicePixelRatio();
  const QRect window = screenBox({0, 0, 0, 0});
  const auto skin = [ratio](int device) { return pixel_rules::ToForm(device, {ratio}); };
  return {skin(screen.x() - window.x()), skin(screen.y() - window.y())};
}

void FormAccessibility::textChanged(const forms::Label& label) {
  if (!QAccessible::isActive()) return;  // no screen reader listens: keep the carries' ticks free of this
  if (told_.note(label))
    QMetaObject::invokeMethod(
        &window_, [this] { tellChanges(); }, Qt::QueuedConnection);
}

void FormAccessibility::timerChanged(const forms::Timer& timer) {
  if (announcements_.note(timer))
    QMetaObject::invokeMethod(
        &window_, [this] { announce(); }, Qt::QueuedConnection);
}

void FormAccessibility::labelClicked(const forms::Label& label) {
  if (announcements_.noteClick(form_.clickAnnouncement(label)))
    QMetaObject::invokeMethod(
        &window_, [this] { announce(); }, Qt::QueuedConnection);
}

void FormAccessibility::announce() {
  const std::string_view words = announcements_.take();
  if (words.empty()) return;
  announcement_ = ToQString(form_.inUserLanguage(words));
  if (!QAccessible::isActive()) return;  // no screen reader listens
  QAccessibleEvent shown(childInterface(labelCount()), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void FormAccessibility::accessibilityActiveChanged(bool active) {
  // The bridge tells its observers before it makes what sends its events: tell once it has.
  if (active)
    QMetaObject::invokeMethod(
        &window_, [this] { tellActiveWindow(); }, Qt::QueuedConnection);
}

void FormAccessibility::tellActiveWindow() {
  if (!window_.isActive() || !QAccessible::isActive()) return;
  QAccessible::State changed;
  changed.active = true;
  QAccessibleStateChangeEvent event(&window_, changed);
  QAccessible::updateAccessibility(&event);
}

void FormAccessibility::tellChanges() {
  const std::vector<forms::ToldChanges::Change> changes = told_.take();
  if (!QAccessible::isActive()) return;  // no screen reader listens
  for (const forms::ToldChanges::Change& change : changes) {
    QAccessibleInterface* changed = labelInterface(indexOf(*change.label));
    const forms::AccessibleSpec& accessible = change.label->accessible();
    if (accessible.naming != forms::AccessibleNaming::Fixed) {
      QAccessibleEvent event(changed, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    if (accessible.role == forms::AccessibleRole::StaticText) {
      QAccessibleTextUpdateEvent event(changed, 0, ToQString(change.before), ToQString(change.label->text()));
      QAccessible::updateAccessibility(&event);
    }
  }
}

}  // namespace qt_host
