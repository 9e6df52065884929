#include "tick_timers.h"

namespace win32_host {
namespace {

// Window timer ids: a slot's own timer is its index + 1; the poll has one above any slot's.
constexpr UINT_PTR kPollTimerId = 0x7FFF;

UINT_PTR WindowTimerId(std::size_t index) {
  return index + 1;
}

}  // namespace

TickTimers::TickTimers(const std::vector<forms::Timer*>& timers) {
  slots_.reserve(timers.size());
  for (forms::Timer* timer : timers) slots_.push_back({timer, PeriodicTimer::Create()});
}

TickTimers::~TickTimers() {
  stopAll();
}

void TickTimers::attach(HWND window) {
  window_ = window;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].running && !slots_[i].waitable) start(i);  // enabled before there was a window
  update();
}

void TickTimers::changed(const forms::Timer& timer) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].timer != &timer) continue;
    if (timer.enabled())
      start(i);
    else
      stop(i);
  }
  update();
}

void TickTimers::stopAll() {
  for (std::size_t i = 0; i < slots_.size(); ++i) stop(i);
  update();
}

void TickTimers::start(std::size_t index) {
  Slot& slot = slots_[index];
  slot.running = true;
  if (slot.waitable && slot.waitable->start(slot.timer->interval())) return;
  slot.waitable.reset();  // a timer the system would not start is no use later either
  if (window_) SetTimer(window_, WindowTimerId(index), static_cast<UINT>(slot.timer->interval()), nullptr);
}

void TickTimers::stop(std::size_t index) {
  Slot& slot = slots_[index];
  if (!slot.running) return;
  slot.running = false;
  if (slot.waitable)
    slot.waitable->stop();
  else if (window_)
    KillTimer(window_, WindowTimerId(index));
}

void TickTimers::expired(HANDLE handle) {
  for (Slot& slot : slots_)
    if (slot.running && slot.waitable && slot.waitable->handle() == handle) return slot.timer->tick();
}

void TickTimers::enterModalLoop() {
  ++modalLoops_;
  update();
}

void TickTimers::leaveModalLoop() {
  if (modalLoops_ > 0) --modalLoops_;
  update();
}

bool TickTimers::windowTimer(UINT_PTR id) {
  if (id == kPollTimerId) {
    pollExpiries();
    return true;
  }
  if (id == 0 || id > slots_.size()) return false;
  Slot& slot = slots_[id - 1];
  if (slot.running && !slot.waitable) slot.timer->tick();
  return true;
}

void TickTimers::pollExpiries() {
  // By index, and checking `running` each time: a tick may start or stop any timer.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.running && slot.waitable && WaitForSingleObject(slot.waitable->handle(), 0) == WAIT_OBJECT_0)
      slot.timer->tick();
  }
}

void TickTimers::update() {
  waitHandles_.clear();
  for (const Slot& slot : slots_)
    if (slot.running && slot.waitable) waitHandles_.push_back(slot.waitable->handle());

  // The poll's window timer is rounded up to the clock tick too, but it only samples: each waitable timer
  // still expires on its own schedule, and a poll sees at most one expiry of a timer slower than the poll.
  const bool poll = modalLoops_ > 0 && window_ && !waitHandles_.empty();
  if (poll && !polling_) SetTimer(window_, kPollTimerId, USER_TIMER_MINIMUM, nullptr);
  if (!poll && polling_) KillTimer(window_, kPollTimerId);
  polling_ = poll;
}

}  // namespace win32_host
