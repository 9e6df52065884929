#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/geometry.h"

namespace desktop {

inline constexpr Size kScreenSize{1024, 768};

// A private virtual X server on a display number that it picks itself; ready once constructed.
class XvfbServer {
 public:
  XvfbServer(const std::string& log_path, const std::vector<std::string>& extra_arguments = {});

  const std::string& display() const { return display_; }
  pid_t pid() const { return process_->pid(); }

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
};

}  // namespace desktop
