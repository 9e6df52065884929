#pragma once

#include <string>

namespace desktop {

// A fresh directory under /tmp for one scenario's logs and runtime files, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace desktop
