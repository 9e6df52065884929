#include "ole_functions.h"

namespace win32_host {
namespace {

template <typename Function>
bool Take(HMODULE library, const char* name, Function& function) {
  const FARPROC found = library ? GetProcAddress(library, name) : nullptr;
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
  return found != nullptr;
}

HMODULE LoadSystemLibrary(const char* name) {
  return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);  // never one beside the program
}

}  // namespace

const OleFunctions* Ole() {
  static const OleFunctions* const loaded = []() -> const OleFunctions* {
    static OleFunctions functions{};
    const HMODULE ole32 = LoadSystemLibrary("ole32.dll");
    const HMODULE oleaut32 = LoadSystemLibrary("oleaut32.dll");
    const HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
    const bool all = Take(ole32, "CoInitializeEx", functions.coInitializeEx) &
                     Take(ole32, "CoUninitialize", functions.coUninitialize) &
                     Take(ole32, "CoDisconnectObject", functions.coDisconnectObject) &
                     Take(oleacc, "LresultFromObject", functions.lresultFromObject) &
                     Take(oleacc, "AccessibleObjectFromWindow", functions.accessibleObjectFromWindow) &
                     Take(oleaut32, "SysAllocStringLen", functions.sysAllocStringLen);
    return all ? &functions : nullptr;
  }();
  return loaded;
}

}  // namespace win32_host
