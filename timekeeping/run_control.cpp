#include "timekeeping/run_control.h"

namespace timekeeping {

void cmdstart_Click(forms::Label& cmdstart, forms::Timer& Timer) {
  if (cmdstart.text() == kStartText) {
    Timer.setEnabled(true);
    cmdstart.setText(kStopText);
  } else {  // the empty text after launch, "Stop", or anything else
    Timer.setEnabled(false);
    cmdstart.setText(kStartText);
  }
}

}  // namespace timekeeping
