#include "app/form1.h"

#include "app/control_table.h"

namespace app {

Form1::Form1()
    : Form(kForm1Spec),
      lblmin(*this, LabelNamed("lblmin")),
      lblsec(*this, LabelNamed("lblsec")),
      lblmilsec(*this, LabelNamed("lblmilsec")),
      cmdstart(*this, LabelNamed("cmdstart")),
      cmdreset(*this, LabelNamed("cmdreset")),
      Label1(*this, LabelNamed("Label1")),
      Timer(*this, TimerNamed("Timer")) {}

void Form1::Form_Load() {
  ApplyColourKey();
}

void Form1::ApplyColourKey() {
  constexpr COLORREF kWhite = 0x00FFFFFF;  // red, green and blue 255 in the 0x00BBGGRR layout
  const LONG style = GetWindowLongA(hWnd(), GWL_EXSTYLE);
  SetWindowLongA(hWnd(), GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(hWnd(), kWhite, 0, LWA_COLORKEY);
}

void Form1::Form_MouseDown(forms::MouseButton, int, int, int) {
  ReleaseCapture();
  SendMessageA(hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);  // returns when the system's move is over
}

void Form1::Label1_Click() {
  end();
}

}  // namespace app
