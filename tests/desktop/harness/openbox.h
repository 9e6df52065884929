#pragma once

#include <memory>
#include <string>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"

namespace desktop {

// Openbox managing a display; ready once constructed, that is once it has announced itself as the
// display's window manager.
class Openbox {
 public:
  Openbox(const std::string& display, const ScratchDirectory& scratch);

 private:
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace desktop
