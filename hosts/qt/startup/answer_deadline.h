#pragma once

#include <chrono>
#include <string>
#include <thread>

namespace qt_host {

// Ends the program with one line on a given descriptor and status 1 unless it is gone within a time limit:
// for a call that waits on another process with no limit of its own. Where no thread can start to keep the
// time, there is no limit.
class AnswerDeadline {
 public:
  AnswerDeadline(int errorDescriptor, std::string line, std::chrono::seconds limit);
  AnswerDeadline(const AnswerDeadline&) = delete;
  AnswerDeadline& operator=(const AnswerDeadline&) = delete;

 private:
  std::jthread keeper_;  // asked to stop and waited for as the deadline goes
};

}  // namespace qt_host
