#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace qt_host {

void OpenClosedStandardDescriptors() {
  // open() takes the lowest free number, so each /dev/null lands on the lowest closed standard descriptor;
  // once one lands above 2, all three are open.
  for (;;) {
    const int opened = open("/dev/null", O_RDWR);
    if (opened < 0) return;  // nothing to open with: a later open may take a standard number
    if (opened > STDERR_FILENO) {
      close(opened);
      return;
    }
  }
}

}  // namespace qt_host
