#include "answer_deadline.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "start_up_threads.h"

namespace qt_host {

AnswerDeadline::AnswerDeadline(int errorDescriptor, std::string line, std::chrono::seconds limit)
    : keeper_(ThreadIfPossible([errorDescriptor, line = std::move(line), limit](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any gone;
        std::unique_lock lock(mutex);
        gone.wait_for(lock, stop, limit, [] { return false; });
        if (stop.stop_requested()) return;
        [[maybe_unused]] const auto written = write(errorDescriptor, line.data(), line.size());
        _exit(1);
      })) {}

}  // namespace qt_host
