/*
 * Turns the compositor's key events into Qt's, with xkbcommon working out the symbols. A new
 * keymap is only stored as a descriptor, and state() compiles it when the first key arrives.
 * Modifier events are recorded all the while, so that a state made late starts out right. Focus
 * events set the window that keys go to, and without one they are dropped.
 */
#include "shm_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <private/qxkbcommon_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QWindow>
#include <utility>

#include "shm_window.h"

namespace qt_host {
namespace {

// evdev's key codes are X's, which xkb's keymaps use, less 8.
constexpr uint32_t kEvdevToXkb = 8;

}  // namespace

const wl_keyboard_listener ShmKeyboard::kListener{Keymap, Entered, Left, Key, Modifiers, RepeatInfo};

ShmKeyboard::ShmKeyboard(wl_keyboard* keyboard) : keyboard_(keyboard) {
  wl_keyboard_add_listener(keyboard_, &kListener, this);
}

ShmKeyboard::~ShmKeyboard() {
  dropKeymap();
  if (context_) xkb_context_unref(context_);
  wl_keyboard_destroy(keyboard_);
}

// Keeps a later key or leave event from reaching a window that is gone.
void ShmKeyboard::forget(ShmWindow* window) {
  if (window_ == window) window_ = nullptr;
}

// Each handle is reset as it is released, so this may run at any stage of the keymap's life, and
// more than once.
void ShmKeyboard::dropKeymap() {
  if (keymapFd_ >= 0) close(std::exchange(keymapFd_, -1));
  if (state_) xkb_state_unref(std::exchange(state_, nullptr));
  if (keymap_) xkb_keymap_unref(std::exchange(keymap_, nullptr));
}

// The descriptor belongs to the receiver, so it is either closed here or kept until state() or
// dropKeymap() closes it. The old keymap goes even if the new format cannot be used, and keys are
// then ignored.
void ShmKeyboard::Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  auto* self = static_cast<ShmKeyboard*>(data);
  self->dropKeymap();
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  self->keymapFd_ = fd;
  self->keymapSize_ = size;
}

xkb_state* ShmKeyboard::state() {
  if (state_ || keymapFd_ < 0) return state_;
  void* text = mmap(nullptr, keymapSize_, PROT_READ, MAP_PRIVATE, keymapFd_, 0);
  // The mapping outlives the descriptor. Giving that up before the outcome is known also means
  // that a keymap that fails to map or compile is not tried again at every key.
  close(std::exchange(keymapFd_, -1));
  if (text == MAP_FAILED) return nullptr;
  if (!context_) context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_)
    keymap_ = xkb_keymap_new_from_string(context_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, keymapSize_);
  if (!keymap_) return nullptr;
  state_ = xkb_state_new(keymap_);
  // Catches up with the modifier events that came before the state existed, such as a Caps Lock
  // already on. The group goes in as the locked layout, the last argument.
  if (state_) xkb_state_update_mask(state_, modifiers_[0], modifiers_[1], modifiers_[2], 0, 0, modifiers_[3]);
  return state_;
}

void ShmKeyboard::Entered(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  auto* self = static_cast<ShmKeyboard*>(data);
  self->window_ = ShmWindow::OfSurface(surface);
  if (self->window_)
    QWindowSystemInterface::handleWindowActivated(self->window_->window(), Qt::ActiveWindowFocusReason);
}

void ShmKeyboard::Left(void* data, wl_keyboard*, uint32_t, wl_surface*) {
  auto* self = static_cast<ShmKeyboard*>(data);
  // Already null if the window was forgotten, and then Qt is not told of a loss of focus.
  if (!std::exchange(self->window_, nullptr)) return;
  QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
}

void ShmKeyboard::Key(void* data, wl_keyboard*, uint32_t, uint32_t time, uint32_t key, uint32_t state) {
  auto* self = static_cast<ShmKeyboard*>(data);
  xkb_state* keys = self->state();
  if (!self->window_ || !keys) return;
  // Key 30 from the compositor, for example, is looked up as 38.
  const xkb_keycode_t code = key + kEvdevToXkb;
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(keys, code);
  const Qt::KeyboardModifiers modifiers = QXkbCommon::modifiers(keys);
  QWindowSystemInterface::handleExtendedKeyEvent(
      self->window_->window(), time,
      state == WL_KEYBOARD_KEY_STATE_PRESSED ? QEvent::KeyPress : QEvent::KeyRelease,
      QXkbCommon::keysymToQtKey(symbol, modifiers, keys, code), modifiers, code, symbol, 0,
      QXkbCommon::lookupString(keys, code));
}

void ShmKeyboard::Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                            uint32_t locked, uint32_t group) {
  auto* self = static_cast<ShmKeyboard*>(data);
  self->modifiers_[0] = depressed;
  self->modifiers_[1] = latched;
  self->modifiers_[2] = locked;
  self->modifiers_[3] = group;
  // Without a state the stored copy is enough, as state() applies it; compiling here would defeat
  // the wait for the first key.
  if (self->state_) xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace qt_host
