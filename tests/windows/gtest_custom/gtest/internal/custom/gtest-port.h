// Put before GoogleTest's own headers where the compiler's standard library
// has no std::mutex (MinGW-w64 with Win32 threads, GCC before 13): the one
// thing GoogleTest builds from std::mutex and std::condition_variable is its
// Notification, which only starts the threads of its own tests. This one
// waits on an atomic flag instead.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }

  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
