// Drives the tick counter by hand, so time-outs and wraps are tested without waiting.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/TickCount.h"

class FakeTick {
 public:
  explicit FakeTick(uint32_t start) {
    Now().store(start);
    base::SetTickSource(&Read);
  }
  ~FakeTick() { base::SetTickSource(nullptr); }
  FakeTick(const FakeTick&) = delete;
  FakeTick& operator=(const FakeTick&) = delete;

  void Set(uint32_t t) { Now().store(t); }
  void Advance(uint32_t ms) { Now().fetch_add(ms); }
  uint32_t Get() const { return Now().load(); }

 private:
  static std::atomic<uint32_t>& Now() {
    static std::atomic<uint32_t> now{0};
    return now;
  }
  static uint32_t Read() { return Now().load(); }
};
