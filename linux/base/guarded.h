#pragma once

#include <mutex>
#include <utility>

// A value that threads share, reached only with its lock held: Hold()
// gives access for as long as the returned object lives.
template <typename T>
class Guarded {
 public:
  template <typename... Args>
  explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}

  class Held {
   public:
    Held(std::mutex& mutex, T& value) : hold_(mutex), value_(value) {}
    T* operator->() const { return &value_; }
    T& operator*() const { return value_; }

   private:
    std::lock_guard<std::mutex> hold_;
    T& value_;
  };

  Held Hold() { return Held(mutex_, value_); }

 private:
  std::mutex mutex_;
  T value_;
};
