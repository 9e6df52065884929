#include "app/form1.h"

#include "user32/user32.h"

namespace app {
namespace {

HWND WindowOf(const forms::Form& form) {
  return static_cast<HWND>(form.hWnd());
}

}  // namespace

void Form1::Form_Load() {
  ApplyColourKey();
}

void Form1::ApplyColourKey() {
  constexpr COLORREF kWhite = 0x00FFFFFF;  // red, green and blue 255 in the 0x00BBGGRR layout
  const LONG style = GetWindowLongA(WindowOf(*this), GWL_EXSTYLE);
  SetWindowLongA(WindowOf(*this), GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(WindowOf(*this), kWhite, 0, LWA_COLORKEY);
}

void Form1::Form_MouseDown(forms::MouseButton, int, int, int) {
  ReleaseCapture();
  SendMessageA(WindowOf(*this), WM_NCLBUTTONDOWN, HTCAPTION, 0);  // returns when the system's move is over
}

void Form1::Label1_Click() {
  end();
}

}  // namespace app
