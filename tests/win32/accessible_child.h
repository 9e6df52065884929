#pragma once

#include <oleacc.h>

#include <optional>
#include <string>

// What a screen reader's client asks of the form's IAccessible, by child id (1 to 6, in the control table's
// order; 0 is the window itself).

inline VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// The text of a BSTR property, or nothing when the object offers none.
inline std::optional<std::string> Ask(IAccessible* accessible,
                                      HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*),
                                      long id) {
  BSTR text = nullptr;
  if ((accessible->*property)(Child(id), &text) != S_OK || !text) return std::nullopt;
  const int wide = static_cast<int>(SysStringLen(text));
  std::string utf8(
      static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, wide, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  SysFreeString(text);
  return utf8;
}
