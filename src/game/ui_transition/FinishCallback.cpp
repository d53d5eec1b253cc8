#include "game/ui_transition/FinishCallback.h"

#include <algorithm>

namespace Velmora::Quillet::Transition {

FinishCallback::Id FinishCallback::add(Callback callback) {
  if (!callback) return 0;
  const Id id = next_++;
  entries_.push_back({id, std::move(callback)});
  return id;
}

void FinishCallback::remove(Id id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void FinishCallback::set(Callback callback) {
  entries_.clear();
  add(std::move(callback));
}

void FinishCallback::invokeAndClear() {
  // The running list is moved aside so listeners may replace or extend the callback; a listener
  // that runs a nested invocation finds its own list.
  std::vector<Entry> running;
  running.swap(spare_);
  running.swap(entries_);
  for (Entry& e : running) e.callback();
  running.clear();
  entries_.clear();
  if (spare_.capacity() < running.capacity()) spare_.swap(running);
}

}  // namespace Velmora::Quillet::Transition
