#pragma once

#include <string_view>

namespace win32_host {

// The resource id of the artwork the forms layer names ("appicon", "close", "skin", ...), or 0 for a name the
// executable has no resource for.
int IconResourceId(std::string_view name);
int BitmapResourceId(std::string_view name);
// The icon holding a cursor's images for scaled displays, or 0.
int ScaledCursorResourceId(std::string_view name);

}  // namespace win32_host
