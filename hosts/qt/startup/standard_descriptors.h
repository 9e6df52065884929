#pragma once

namespace qt_host {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file, socket or pipe the
// program opens later takes the number of stdin, stdout or stderr and receives what is written there. Must
// run before anything opens a descriptor and before any thread starts.
void OpenClosedStandardDescriptors();

}  // namespace qt_host
