#pragma once

namespace forms {

// The host's handle of a form's window: an HWND on Windows, the host's own window object elsewhere.
using NativeHandle = void*;

}  // namespace forms
