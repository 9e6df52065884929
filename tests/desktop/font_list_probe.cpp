// Loaded into a program with LD_PRELOAD: notes each call of the two fontconfig functions that list or sort
// every installed face, which Qt's font database calls when it fills itself (FcFontList) or looks for a
// fallback family (FcFontSort), one line each in the file FONT_LIST_PROBE_LOG names, and passes it on.
#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void Note(const char* name) {
  const char* path = std::getenv("FONT_LIST_PROBE_LOG");
  if (!path) return;
  const int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return;
  const std::size_t length = std::strlen(name);
  [[maybe_unused]] const auto written = write(log, name, length) + write(log, "\n", 1);
  close(log);
}

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" FcFontSet* FcFontList(FcConfig* config, FcPattern* pattern, FcObjectSet* objects) {
  Note("FcFontList");
  static auto* next = Next<decltype(FcFontList)>("FcFontList");
  return next(config, pattern, objects);
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** coverage,
                                 FcResult* result) {
  Note("FcFontSort");
  static auto* next = Next<decltype(FcFontSort)>("FcFontSort");
  return next(config, pattern, trim, coverage, result);
}
