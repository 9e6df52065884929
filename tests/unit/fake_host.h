#pragma once

#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/host.h"
#include "forms/label.h"
#include "forms/timer.h"

// A host without a window: records what the form asks of it, and the start-up steps taken.
class FakeHost final : public forms::Host {
 public:
  explicit FakeHost(forms::Form& form) { form.attach(this); }

  bool createWindow() override {
    steps.emplace_back("create");
    return windowCanBeMade;
  }
  void showWindow() override { steps.emplace_back("show"); }
  int runEventLoop() override {
    steps.emplace_back("loop");
    return 0;
  }
  int exitStatus() const override { return failures.empty() ? 0 : 1; }

  void textChanged(const forms::Label& label) override { repainted.emplace_back(label.name()); }
  void timerChanged(const forms::Timer& timer) override { timerStates.push_back(timer.enabled()); }
  void end() override { ++ends; }
  void fail(std::string_view message) override { failures.emplace_back(message); }
  forms::NativeHandle nativeHandle() const override { return const_cast<FakeHost*>(this); }

  std::vector<std::string> repainted;
  std::vector<bool> timerStates;
  std::vector<std::string> failures;
  int ends = 0;
  std::vector<std::string> steps;
  bool windowCanBeMade = true;
};
