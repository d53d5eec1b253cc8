#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/core/Coroutine.h"

namespace engine {

// A timed sequence: a coroutine owned by a component and resumed by the frame loop.
//
//   engine::Sequence blink(Light& l) { co_await engine::seconds(0.5f); l.intensity = 0; }
//   component.startSequence(blink(light));
//
// Creating one does not run it; startSequence runs it up to its first wait. Frames come from a
// pool, so starting and finishing sequences in a steady state allocates nothing.
class Sequence {
 public:
  enum class WaitKind : std::uint8_t { None, Frame, Scaled, Real };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t issuedFrame = 0;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(coroutine_handle<promise_type>::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
// Frame count and clocks at the moment a wait starts; set by the World.
std::int64_t currentFrame();
double currentScaledTime();
double currentRealTime();
}  // namespace detail

struct WaitAwaiter {
  Sequence::WaitKind kind;
  double duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.issuedFrame = detail::currentFrame();
    p.until = kind == Sequence::WaitKind::Scaled ? detail::currentScaledTime() + duration
              : kind == Sequence::WaitKind::Real ? detail::currentRealTime() + duration
                                                 : 0.0;
  }
  void await_resume() const noexcept {}
};

// Waits until scaled time reaches a given moment, never ending within the frame it starts.
struct ScaledDeadlineAwaiter {
  double until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Scaled;
    p.issuedFrame = detail::currentFrame();
    p.until = until;
  }
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
inline WaitAwaiter nextFrame() { return {Sequence::WaitKind::Frame, 0.0}; }
// Resumes once this many seconds of scaled time have passed, never within the same frame.
inline WaitAwaiter seconds(float s) { return {Sequence::WaitKind::Scaled, static_cast<double>(s)}; }
// Resumes once scaled time has reached `time` (as seconds(s) started at time - s would).
inline ScaledDeadlineAwaiter scaledTimeReaches(double time) { return {time}; }
// Resumes once this many seconds of real time have passed; runs at time scale 0 too.
inline WaitAwaiter realSeconds(float s) { return {Sequence::WaitKind::Real, static_cast<double>(s)}; }

}  // namespace engine
