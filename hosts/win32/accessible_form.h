#pragma once

#include <oleacc.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "display_scale.h"
#include "forms/form.h"

namespace win32_host {

// The form's window for screen readers (Microsoft Active Accessibility): the client area is the window,
// presented by the form's accessible name; each of the form's labels is a simple child of it, numbered from 1
// in the form's order, and after them comes the alert, never drawn, named by the last announcement. A
// child's default action is posted to the window as `actionMessage` with the label's index, so it runs from
// the event loop once the screen reader's call has returned.
class AccessibleForm final : public IAccessible {
 public:
  // `scale` is the window's, kept up to date by it; `announcement` the last announced, kept by its owner.
  AccessibleForm(HWND window, const forms::Form& form, const DisplayScale& scale,
                 const std::string& announcement, UINT actionMessage);
  // The alert's child id: it comes after the labels.
  static long AlertChild(const forms::Form& form) { return static_cast<long>(form.labels().size()) + 1; }
  AccessibleForm(const AccessibleForm&) = delete;
  AccessibleForm& operator=(const AccessibleForm&) = delete;

  // The window is going: every later call fails as disconnected.
  void disconnect();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: not offered; screen readers use the IAccessible methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleForm() = default;

  // What a VARIANT child names: the window itself, a label, the alert, or nothing valid.
  enum class Target { Window, Label, Alert, Invalid };
  Target targetOf(const VARIANT& child, const forms::Label** label) const;
  // A text property: what `textOf` gives for the target (with its label, null but for a label), or no such
  // property where it gives nothing.
  using TextOf = std::function<std::optional<std::string>(Target target, const forms::Label* label)>;
  HRESULT answerText(const VARIANT& child, BSTR* out, const TextOf& textOf) const;
  long childCount() const { return AlertChild(*form_); }
  // A screen reader may hold the object after the window has gone; every call checks first.
  bool gone() const { return form_ == nullptr; }

  LONG references_ = 1;
  HWND window_;
  const forms::Form* form_;  // null once disconnected
  const DisplayScale& scale_;
  const std::string& announcement_;
  UINT actionMessage_;
};

}  // namespace win32_host
