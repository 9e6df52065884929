#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"

namespace desktop {

// A window manager other than openbox (icewm, fluxbox, xfwm4) managing a display; ready once constructed,
// that is once it has announced itself and offers the EWMH move request.
class EwmhWindowManager {
 public:
  EwmhWindowManager(const std::string& display, const ScratchDirectory& scratch,
                    const std::vector<std::string>& command);

  pid_t pid() const { return process_->pid(); }  // its process group's too

 private:
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace desktop
