#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Velmora::Quillet::Transition {

// A parameterless callback; an empty one stands for "none".
using Callback = std::function<void()>;

// The multicast callback an evaluator invokes when its tracks finish. Listeners run in the order
// they were added; a listener added or a replacement made while they run waits for the next
// invocation (and invokeAndClear drops it, as a finished play forgets its callback).
class FinishCallback {
 public:
  using Id = std::uint32_t;

  // Returns the id to remove it by; an empty callback is not added and gets 0.
  Id add(Callback callback);
  void remove(Id id);
  // Replaces every listener by this one (none when it is empty).
  void set(Callback callback);
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // Calls the listeners present now, then empties the list, including anything added meanwhile.
  void invokeAndClear();

 private:
  struct Entry {
    Id id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> spare_;  // keeps the capacity of the list across invocations
  Id next_ = 1;
};

}  // namespace Velmora::Quillet::Transition
