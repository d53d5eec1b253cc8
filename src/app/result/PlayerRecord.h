#pragma once
#include <string>
#include <string_view>

namespace app {

// What the player keeps between runs: the best attempt and the settings kept with it.
struct PlayerRecord {
  int bestRams = -1;  // none yet
  int bestLevel = 0;  // the level the screen showed when that attempt ended
  double bestSeconds = 0.0;
  bool vibration = true;

  bool hasBest() const { return bestRams >= 0; }
  friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

// The record as the lines of its file ("rams 109" and so on).
std::string formatRecord(const PlayerRecord& record);
// Reads what formatRecord wrote. False, with `line N: what` in `error`, for anything else; the
// record is then left as it was.
bool parseRecord(std::string_view text, PlayerRecord& record, std::string& error);

}  // namespace app
