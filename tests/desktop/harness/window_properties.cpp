#include "harness/window_properties.h"

#include <X11/Xatom.h>

namespace desktop {
namespace {

struct RawProperty {
  int format = 0;
  std::vector<unsigned char> bytes;
  unsigned long items = 0;
};

std::optional<RawProperty> ReadProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1L << 24, False, AnyPropertyType, &type, &format,
                         &items, &remaining, &data) != Success)
    return std::nullopt;
  if (type == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  // Xlib hands format-32 items over as longs, whatever their wire size.
  const std::size_t item_size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  RawProperty result{format, std::vector<unsigned char>(data, data + items * item_size), items};
  XFree(data);
  return result;
}

}  // namespace

std::optional<std::vector<unsigned long>> Property32(Display* display, Window window, const char* name) {
  const auto raw = ReadProperty(display, window, name);
  if (!raw || raw->format != 32) return std::nullopt;
  const auto* items = reinterpret_cast<const unsigned long*>(raw->bytes.data());
  return std::vector<unsigned long>(items, items + raw->items);
}

std::optional<std::string> StringProperty(Display* display, Window window, const char* name) {
  const auto raw = ReadProperty(display, window, name);
  if (!raw || raw->format != 8) return std::nullopt;
  return std::string(raw->bytes.begin(), raw->bytes.end());
}

std::optional<unsigned long> MotifDecorations(Display* display, Window window) {
  constexpr unsigned long kDecorationsFlag = 1ul << 1;  // MWM_HINTS_DECORATIONS
  const auto hints = Property32(display, window, "_MOTIF_WM_HINTS");
  if (!hints || hints->size() < 3 || !((*hints)[0] & kDecorationsFlag)) return std::nullopt;
  return (*hints)[2];
}

}  // namespace desktop
