#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace qt_host {

class ShmWindow;

// The seat's keyboard: which window is active, and its keys, handed to Qt with their keysyms and codes. The
// program reads no keys itself, but on Wayland a screen reader hears them only through Qt's bridge, which
// passes each key event on (Orca's review keys come that way). The keymap is compiled at the first key.
class ShmKeyboard {
 public:
  explicit ShmKeyboard(wl_keyboard* keyboard);
  ~ShmKeyboard();
  ShmKeyboard(const ShmKeyboard&) = delete;
  ShmKeyboard& operator=(const ShmKeyboard&) = delete;

  // The window's surface goes.
  void forget(ShmWindow* window);

 private:
  static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
  static void Entered(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*);
  static void Left(void* data, wl_keyboard*, uint32_t, wl_surface*);
  static void Key(void* data, wl_keyboard*, uint32_t, uint32_t time, uint32_t key, uint32_t state);
  static void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                        uint32_t locked, uint32_t group);
  static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
  static const wl_keyboard_listener kListener;
  // The state of the keymap the compositor sent, compiled now if it is not yet; null if it cannot be.
  xkb_state* state();
  void dropKeymap();

  wl_keyboard* keyboard_;
  ShmWindow* window_ = nullptr;
  int keymapFd_ = -1;  // the compositor's keymap, until the first key needs it
  uint32_t keymapSize_ = 0;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  uint32_t modifiers_[4] = {};  // depressed, latched, locked, group: what the state is given once it exists
};

}  // namespace qt_host
