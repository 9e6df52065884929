#pragma once

#include "forms/form.h"
#include "product.h"

namespace app {

// The window. Its title is the window system's; a screen reader presents it by the product's name. Apart
// from the control table, which the artwork is drawn around and which needs no product name.
inline constexpr forms::FormSpec kForm1Spec{
    "Form1", {408, 348}, "skin", "appicon", {STOPWATCH_PRODUCT_NAME, "stopwatch"}};

}  // namespace app
