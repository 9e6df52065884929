#pragma once

#include <string_view>

#include "forms/native_handle.h"

namespace forms {

class Label;
class Timer;

// What a native window host does for the form it shows. The form calls these; the host never calls back into
// handlers except through the form's input entry points and Timer::tick.
class Host {
 public:
  virtual ~Host() = default;

  // The start-up steps, which forms::Run takes in this order.
  // Creates the native window hidden. False if it cannot be made, once the host has said why; exitStatus()
  // then gives the failure.
  virtual bool createWindow() = 0;
  virtual void showWindow() = 0;
  // Dispatches events until the program ends; returns its exit status.
  virtual int runEventLoop() = 0;
  // The exit status of a program that ended before its event loop ran.
  virtual int exitStatus() const = 0;

  // A label's text changed: repaint its box (later, from the event loop).
  virtual void textChanged(const Label& label) = 0;
  // A timer was enabled or disabled; an enabled timer starts a fresh interval.
  virtual void timerChanged(const Timer& timer) = 0;
  // A click on the label (by the mouse or by assistive technology) is about to run its Click.
  virtual void labelClicked(const Label&) {}
  // End the program at once, with exit status 0.
  virtual void end() = 0;
  // A handler raised an error: report it and end the program with a failure status.
  virtual void fail(std::string_view message) = 0;
  virtual NativeHandle nativeHandle() const = 0;
};

}  // namespace forms
