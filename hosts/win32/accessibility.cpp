#include "accessibility.h"

#include <oleacc.h>

#include "accessible_form.h"
#include "forms/label.h"
#include "ole_functions.h"

namespace win32_host {
namespace {

// Posted to the window: a screen reader's action on the label of index wParam, the told changes and the
// announcement.
constexpr UINT kActionMessage = WM_APP + 0x3A;
constexpr UINT kTellChangesMessage = WM_APP + 0x3B;
constexpr UINT kAnnounceMessage = WM_APP + 0x3C;

bool AsksForClientArea(LPARAM objectId) {
  // The object id comes as a 32-bit value in the 64-bit lParam.
  return static_cast<LONG>(static_cast<DWORD>(objectId)) == OBJID_CLIENT;
}

}  // namespace

FormAccessibility::FormAccessibility(forms::Form& form, const DisplayScale& scale)
    : form_(form), scale_(scale), told_(form) {}

FormAccessibility::~FormAccessibility() {
  release();
}

void FormAccessibility::release() {
  if (object_) {
    object_->disconnect();
    Ole()->coDisconnectObject(object_, 0);
    object_->Release();
    object_ = nullptr;
  }
  if (comStarted_) Ole()->coUninitialize();
  comStarted_ = false;
}

bool FormAccessibility::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_GETOBJECT:
      if (!window_ || !AsksForClientArea(lParam) || !Ole()) return false;
      if (!comStarted_) comStarted_ = SUCCEEDED(Ole()->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
      if (!object_) object_ = new AccessibleForm(window_, form_, scale_, announcement_, kActionMessage);
      result = Ole()->lresultFromObject(__uuidof(IAccessible), wParam, object_);
      return true;
    case kActionMessage:
      if (wParam < form_.labels().size()) form_.doAccessibleAction(*form_.labels()[wParam]);
      result = 0;
      return true;
    case kTellChangesMessage:
      tellChanges();
      result = 0;
      return true;
    case kAnnounceMessage:
      announce();
      result = 0;
      return true;
    case WM_DESTROY:
      release();  // and the window goes on to handle it
      return false;
  }
  return false;
}

void FormAccessibility::textChanged(const forms::Label& label) {
  if (told_.note(label) && window_) PostMessageA(window_, kTellChangesMessage, 0, 0);
}

void FormAccessibility::timerChanged(const forms::Timer& timer) {
  if (announcements_.note(timer) && window_) PostMessageA(window_, kAnnounceMessage, 0, 0);
}

void FormAccessibility::labelClicked(const forms::Label& label) {
  if (announcements_.noteClick(form_.clickAnnouncement(label)) && window_)
    PostMessageA(window_, kAnnounceMessage, 0, 0);
}

void FormAccessibility::announce() {
  const std::string_view words = announcements_.take();
  if (words.empty()) return;
  announcement_ = form_.inUserLanguage(words);
  NotifyWinEvent(EVENT_SYSTEM_ALERT, window_, OBJID_CLIENT, AccessibleForm::AlertChild(form_));
}

void FormAccessibility::tellChanges() {
  const auto& labels = form_.labels();
  for (const forms::ToldChanges::Change& change : told_.take()) {
    LONG child = 1;
    while (labels[static_cast<std::size_t>(child - 1)] != change.label) ++child;
    const forms::AccessibleSpec& accessible = change.label->accessible();
    if (accessible.naming != forms::AccessibleNaming::Fixed)
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, child);
    if (accessible.role == forms::AccessibleRole::StaticText)
      NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, child);
  }
}

}  // namespace win32_host
