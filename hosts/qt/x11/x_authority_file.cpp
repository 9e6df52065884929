#include "x_authority_file.h"

#include <X11/Xauth.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qt_host {
namespace {

// What is wrong with the file, or nothing.
std::string Fault(const char* path) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return errno == ENOENT ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
  struct stat status {};
  std::string fault;
  char byte;
  if (fstat(file, &status) == 0 && S_ISDIR(status.st_mode))
    fault = "is a folder";
  else if (const ssize_t got = read(file, &byte, 1); got < 0)
    fault = std::string("cannot be read: ") + std::strerror(errno);
  else if (got == 0)
    fault = "is empty";
  close(file);
  return fault;
}

}  // namespace

std::string UnusableAuthorityFile() {
  const char* path = XauFileName();  // the file libxcb reads, by libXau's own rule
  if (!path) return "no authority file is named: neither XAUTHORITY nor HOME is set";
  const std::string fault = Fault(path);
  if (fault.empty()) return {};
  const char* named = std::getenv("XAUTHORITY");
  return std::string("the authority file \"") + path + "\"" + (named && *named ? " (XAUTHORITY)" : "") + " " +
         fault;
}

}  // namespace qt_host
