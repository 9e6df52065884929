#include "timekeeping/elapsed_count.h"

#include "timekeeping/counter_text.h"

namespace timekeeping {

void Timer_Timer(const CounterDisplays& displays) {
  if (ReadCount(displays.lblmilsec) < kCarryLimit) {
    WriteCount(displays.lblmilsec, NextCount(ReadCount(displays.lblmilsec)));
    return;
  }
  if (ReadCount(displays.lblmilsec) == kCarryLimit) {
    displays.lblmilsec.setText(kZeroText);
    WriteCount(displays.lblsec,
               NextCount(ReadCount(displays.lblsec)));  // runs lblsec_Change before returning
  }
}

void lblsec_Change(const CounterDisplays& displays) {
  if (ReadCount(displays.lblsec) != kCarryLimit) return;
  displays.lblsec.setText(kZeroText);  // re-enters lblsec_Change, which finds 0 and does nothing
  WriteCount(displays.lblmin, NextCount(ReadCount(displays.lblmin)));
}

void cmdreset_Click(const CounterDisplays& displays) {
  displays.lblmin.setText(kZeroText);
  displays.lblsec.setText(kZeroText);
  displays.lblmilsec.setText(kZeroText);
}

}  // namespace timekeeping
