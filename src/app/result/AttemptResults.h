#pragma once
#include <memory>
#include <string>

#include "app/result/PlayerRecord.h"
#include "app/result/RecordStore.h"
#include "platform/core/System.h"

namespace engine {
class SoundSink;
}

namespace app {

// The level the screen shows now ("Level 4"): the game-over title once the attempt is lost,
// else the level title of the heads-up display; "-" before either exists.
std::string shownLevel();

// The outcome of one normal attempt as the player saw it.
struct AttemptResult {
  int rams = 0;
  int level = 0;         // the number in shownLevel()
  double seconds = 0.0;  // real seconds from the attempt's first frame to its game-over panel
};

// Watches the attempts from the end of each frame, reading the game and never changing it: when
// a normal attempt's game-over panel comes up, its result is kept and compared with the player's
// best, and a better one is stored (with a fanfare when a sink is given). The tutorial counts for
// nothing. Settings kept with the best (vibration) live here too.
class AttemptResults final : public engine::System {
 public:
  // The record is read from the store (none: nothing is kept between runs). A store that cannot
  // be read, or holds no record of this game, is reported once on stderr and written anew.
  AttemptResults(std::unique_ptr<RecordStore> store, engine::SoundSink* sink);

  int order() const override { return 950; }  // after the frame's game work and the sound cues
  void endFrame(engine::World& world) override;
  void sceneLoaded(engine::World& world) override;

  const PlayerRecord& record() const { return record_; }
  // The game-over panel of a normal attempt is up: its result, and whether it beat the best
  // kept before it (with that best).
  bool resultShown() const { return shown_; }
  const AttemptResult& result() const { return result_; }
  bool newBest() const { return newBest_; }
  const PlayerRecord& bestBefore() const { return before_; }
  // The player has touched the screen in this attempt.
  bool touched() const { return touched_; }
  // Real seconds since the panel came up.
  double secondsShown(const engine::World& world) const;

  void setVibration(bool on);

 private:
  void finishAttempt(double now);
  void save();

  std::unique_ptr<RecordStore> store_;
  engine::SoundSink* sink_;
  PlayerRecord record_;
  PlayerRecord before_;
  AttemptResult result_;
  double attemptStart_ = -1.0;
  double shownAt_ = 0.0;
  bool shown_ = false;
  bool newBest_ = false;
  bool touched_ = false;
};

}  // namespace app
