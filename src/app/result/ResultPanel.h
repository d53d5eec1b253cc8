#pragma once

namespace engine {
class World;
}

namespace app {

class AttemptResults;
class OverlayText;

// Draws what the player keeps over the game's screens: on the game-over panel the attempt's
// result under RETRY with the best beside it (a "NEW BEST!" that pops when it was beaten), and
// the best at the foot of the start screen until the player touches it.
void drawResults(const AttemptResults& results, const engine::World& world, OverlayText& overlay);

}  // namespace app
