// Timed sequences: started, resumed when their wait is over, ended with their owner.
#include "platform/core/World.h"

#include "platform/core/Log.h"

namespace engine {

// Takes over the coroutine and runs it up to its first suspension before returning. Only a
// sequence that is still waiting then is listed.
void World::startSequence(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return;
  if (owner.destroyed_ || !owner.object_->activeWithParents()) {
    logWarning("sequence not started: '" + owner.object_->path() + "' is inactive");
    h.destroy();
    return;
  }
  // One sequence may start another, so the outer one is put back afterwards and stopSequences
  // still knows it is running.
  Sequence::promise_type* outer = runningSequence_;
  runningSequence_ = &h.promise();
  h.resume();
  runningSequence_ = outer;
  RunningSequence entry{h, Ref<Component>(&owner)};
  // The entry is in no list during its first stretch, so stopSequences cannot reach it; this check
  // ends it if that stretch destroyed or deactivated the owner.
  if (h.done() || owner.destroyed_ || !owner.object_->activeWithParents()) {
    finishSequence(entry);
    return;
  }
  (resumingSequences_ ? sequenceAdds_ : sequences_).push_back(entry);
}

// Logs an exception that ended the sequence, destroys the coroutine and marks the entry cancelled
// for the sweep in resumeSequences. An entry without a handle is left as it is.
void World::finishSequence(RunningSequence& s) {
  if (!s.handle) return;
  if (s.handle.done() && s.handle.promise().error) {
    try {
      std::rethrow_exception(s.handle.promise().error);
    } catch (const std::exception& e) {
      logError(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
      logError("timed sequence failed");
    }
  }
  s.handle.destroy();
  s.handle = {};
  s.cancelled = true;
}

void World::stopSequences(const Component& owner) {
  auto stop = [&](std::vector<RunningSequence>& list) {
    for (auto& s : list) {
      if (s.cancelled || s.owner.get() != &owner) continue;
      s.cancelled = true;
      // A sequence that is running right now is destroyed once it suspends.
      if (&s.handle.promise() != runningSequence_) {
        s.handle.destroy();
        s.handle = {};
      }
    }
  };
  stop(sequences_);
  stop(sequenceAdds_);
}

std::size_t World::runningSequenceCount() const {
  std::size_t n = 0;
  for (const auto& s : sequences_) n += s.cancelled ? 0 : 1;
  for (const auto& s : sequenceAdds_) n += s.cancelled ? 0 : 1;
  return n;
}

bool World::sequenceReady(const Sequence::promise_type& p) const {
  // Every wait lasts into a later frame: one issued in frame 7 is ready in frame 8 at the
  // earliest, even if its time is already over.
  if (time_.frameCount <= p.issuedFrame) return false;
  switch (p.wait) {
    case Sequence::WaitKind::Scaled: return time_.time >= p.until;
    case Sequence::WaitKind::Real: return time_.unscaledTime >= p.until;
    default: return true;
  }
}

void World::resumeSequences() {
  // While this is set, startSequence appends to sequenceAdds_, so sequences_ cannot reallocate and
  // the reference s stays valid across resume().
  resumingSequences_ = true;
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.cancelled) continue;
    Component* owner = s.owner.get();
    if (!owner || owner->destroyed_ || !owner->object_->activeWithParents()) {
      finishSequence(s);
      continue;
    }
    if (!sequenceReady(s.handle.promise())) continue;
    runningSequence_ = &s.handle.promise();
    s.handle.resume();
    runningSequence_ = nullptr;
    // Cancelled here means the sequence's owner was stopped during the resume; stopSequences left
    // the handle for this line to destroy.
    if (s.cancelled || s.handle.done()) finishSequence(s);
  }
  resumingSequences_ = false;
  // Swept before the additions are merged, so those keep their starting order behind the
  // survivors.
  std::erase_if(sequences_, [](const RunningSequence& s) { return s.cancelled; });
  for (auto& s : sequenceAdds_)
    if (!s.cancelled) sequences_.push_back(s);
    else if (s.handle) s.handle.destroy();
  sequenceAdds_.clear();
}

}  // namespace engine
