#include "accessible_form.h"

#include <optional>
#include <string>
#include <string_view>

#include "forms/label.h"
#include "ole_functions.h"
#include "screen_box.h"

namespace win32_host {
namespace {

BSTR ToBstr(std::string_view text) {
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  BSTR result = Ole()->sysAllocStringLen(nullptr, static_cast<UINT>(wide));
  if (result && wide) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result, wide);
  return result;
}

HRESULT Answer(BSTR* out, std::string_view text) {
  *out = ToBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// VT_EMPTY, as VariantInit leaves it.
void Clear(VARIANT* out) {
  *out = VARIANT{};
  out->vt = VT_EMPTY;
}

void SetChild(VARIANT* out, long id) {
  out->vt = VT_I4;
  out->lVal = id;
}

bool IsStaticText(const forms::Label& label) {
  return label.accessible().role == forms::AccessibleRole::StaticText;
}

bool HasPress(const forms::Label& label) {
  return label.accessible().action == forms::AccessibleAction::Press;
}

}  // namespace

AccessibleForm::AccessibleForm(HWND window, const forms::Form& form, const DisplayScale& scale,
                               const std::string& announcement, UINT actionMessage)
    : window_(window),
      form_(&form),
      scale_(scale),
      announcement_(announcement),
      actionMessage_(actionMessage) {}

void AccessibleForm::disconnect() {
  form_ = nullptr;
}

HRESULT AccessibleForm::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleForm::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG AccessibleForm::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT AccessibleForm::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

AccessibleForm::Target AccessibleForm::targetOf(const VARIANT& child, const forms::Label** label) const {
  if (child.vt != VT_I4) return Target::Invalid;
  if (child.lVal == CHILDID_SELF) return Target::Window;
  if (child.lVal == AlertChild(*form_)) return Target::Alert;
  if (child.lVal < 1 || child.lVal > AlertChild(*form_) - 1) return Target::Invalid;
  *label = form_->labels()[static_cast<std::size_t>(child.lVal - 1)];
  return Target::Label;
}

HRESULT AccessibleForm::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return Ole()->accessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                           reinterpret_cast<void**>(parent));
}

HRESULT AccessibleForm::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  *count = childCount();
  return S_OK;
}

HRESULT AccessibleForm::get_accChild(VARIANT child, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  const Target target = targetOf(child, &label);
  return target == Target::Label || target == Target::Alert ? S_FALSE : E_INVALIDARG;  // a simple element
}

HRESULT AccessibleForm::answerText(const VARIANT& child, BSTR* out, const TextOf& textOf) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  const Target target = targetOf(child, &label);
  if (target == Target::Invalid) return E_INVALIDARG;
  const std::optional<std::string> text = textOf(target, label);
  return text ? Answer(out, *text) : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleForm::get_accName(VARIANT child, BSTR* name) {
  return answerText(child, name, [&](Target target, const forms::Label* label) -> std::optional<std::string> {
    if (target == Target::Alert) return announcement_;
    return label ? label->accessibleName() : std::string(form_->inUserLanguage(form_->accessible().name));
  });
}

HRESULT AccessibleForm::get_accValue(VARIANT child, BSTR* value) {
  return answerText(child, value, [](Target, const forms::Label* label) -> std::optional<std::string> {
    if (label && IsStaticText(*label)) return std::string(label->text());
    return std::nullopt;
  });
}

HRESULT AccessibleForm::get_accDescription(VARIANT child, BSTR* description) {
  return answerText(child, description,
                    [&](Target target, const forms::Label*) -> std::optional<std::string> {
                      if (target != Target::Window) return std::nullopt;
                      return std::string(form_->inUserLanguage(form_->accessible().description));
                    });
}

HRESULT AccessibleForm::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  Clear(role);
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  switch (targetOf(child, &label)) {
    case Target::Window:
      SetChild(role, ROLE_SYSTEM_WINDOW);
      return S_OK;
    case Target::Label:
      SetChild(role, IsStaticText(*label) ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_PUSHBUTTON);
      return S_OK;
    case Target::Alert:
      SetChild(role, ROLE_SYSTEM_ALERT);
      return S_OK;
    case Target::Invalid:
      break;
  }
  return E_INVALIDARG;
}

HRESULT AccessibleForm::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  Clear(state);
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  const Target target = targetOf(child, &label);
  if (target == Target::Invalid) return E_INVALIDARG;
  long flags = IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE;
  if (target == Target::Label && IsStaticText(*label)) flags |= STATE_SYSTEM_READONLY;
  if (target == Target::Alert) flags = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_READONLY;  // never drawn
  SetChild(state, flags);  // never focusable: the labels take no keyboard focus
  return S_OK;
}

HRESULT AccessibleForm::get_accHelp(VARIANT, BSTR* help) {
  if (!help) return E_POINTER;
  *help = nullptr;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleForm::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (!file || !topic) return E_POINTER;
  *file = nullptr;
  *topic = 0;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleForm::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleForm::get_accFocus(VARIANT* focused) {
  if (!focused) return E_POINTER;
  Clear(focused);  // VT_EMPTY: nothing here has the keyboard focus
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return S_FALSE;
}

HRESULT AccessibleForm::get_accSelection(VARIANT* selected) {
  if (!selected) return E_POINTER;
  Clear(selected);
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return S_FALSE;
}

HRESULT AccessibleForm::get_accDefaultAction(VARIANT child, BSTR* action) {
  return answerText(child, action, [](Target, const forms::Label* label) -> std::optional<std::string> {
    if (label && HasPress(*label)) return "Press";
    return std::nullopt;
  });
}

HRESULT AccessibleForm::accSelect(long, VARIANT) {
  if (gone()) return CO_E_OBJNOTCONNECTED;
  return DISP_E_MEMBERNOTFOUND;  // no focus and no selection to move
}

HRESULT AccessibleForm::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  const Target target = targetOf(child, &label);
  if (target == Target::Invalid) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (target == Target::Alert) return DISP_E_MEMBERNOTFOUND;  // it has no place on the screen
  const forms::Size client = form_->clientSize();
  const RECT box =
      ScreenBox(window_, scale_,
                target == Target::Label ? label->box() : forms::Rect{0, 0, client.width, client.height});
  *left = box.left;
  *top = box.top;
  *width = box.right - box.left;
  *height = box.bottom - box.top;
  return S_OK;
}

HRESULT AccessibleForm::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  Clear(end);
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  const Target target = targetOf(start, &label);
  if (target == Target::Invalid) return E_INVALIDARG;
  long next = 0;
  if (target == Target::Window) {
    if (direction == NAVDIR_FIRSTCHILD) next = 1;
    if (direction == NAVDIR_LASTCHILD) next = childCount();
  } else if (direction == NAVDIR_NEXT) {
    next = start.lVal + 1;
  } else if (direction == NAVDIR_PREVIOUS) {
    next = start.lVal - 1;
  }
  if (next < 1 || next > childCount()) return S_FALSE;
  SetChild(end, next);
  return S_OK;
}

HRESULT AccessibleForm::accHitTest(long x, long y, VARIANT* child) {
  if (!child) return E_POINTER;
  Clear(child);
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Point client = FormPoint(window_, scale_, {static_cast<int>(x), static_cast<int>(y)});
  const forms::Size size = form_->clientSize();
  if (!forms::Rect{0, 0, size.width, size.height}.contains(client)) return S_FALSE;
  const forms::Label* hit = form_->labelAt(client);
  const auto& labels = form_->labels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] == hit) {
      SetChild(child, static_cast<long>(i + 1));
      return S_OK;
    }
  SetChild(child, CHILDID_SELF);
  return S_OK;
}

HRESULT AccessibleForm::accDoDefaultAction(VARIANT child) {
  if (gone()) return CO_E_OBJNOTCONNECTED;
  const forms::Label* label = nullptr;
  switch (targetOf(child, &label)) {
    case Target::Window:
    case Target::Alert:
      return DISP_E_MEMBERNOTFOUND;
    case Target::Label:
      if (!HasPress(*label)) return DISP_E_MEMBERNOTFOUND;
      PostMessageA(window_, actionMessage_, static_cast<WPARAM>(child.lVal - 1), 0);
      return S_OK;
    case Target::Invalid:
      break;
  }
  return E_INVALIDARG;
}

}  // namespace win32_host
