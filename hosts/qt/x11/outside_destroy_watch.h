#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace qt_host {

// Ends the program when another client destroys its window: with the only window gone there is nothing
// left to run for. Qt itself would carry on windowless.
class OutsideDestroyWatch final : public QAbstractNativeEventFilter {
 public:
  explicit OutsideDestroyWatch(std::uint32_t window) : window_(window) {}
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t window_;
};

}  // namespace qt_host
