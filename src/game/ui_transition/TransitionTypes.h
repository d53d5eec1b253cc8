#pragma once
#include <cstdint>

#include "platform/content/FieldTraits.h"

namespace Velmora::Quillet::Transition {

// Sign of the time advance; used as a multiplier.
enum class PlayDirection : std::int32_t { Reverse = -1, Forward = 1 };

// Play continues from where the tracks are, Replay restarts every track at the start of its pass,
// Skip jumps every track to the end of its pass.
enum class PlayMode : std::int32_t { Play = 0, Replay = 1, Skip = 2 };

// The state a track list belongs to and the state of a transition. The values are distinct bits
// but only ever compared for equality; 0 means no state has been entered yet.
enum class State : std::int32_t { Show = 1, Idle = 2, Hide = 4, Press = 16, Click = 32 };

inline constexpr State kNoState = static_cast<State>(0);

}  // namespace Velmora::Quillet::Transition

ENGINE_ENUM(Velmora::Quillet::Transition::PlayDirection, {"Reverse", Velmora::Quillet::Transition::PlayDirection::Reverse},
            {"Forward", Velmora::Quillet::Transition::PlayDirection::Forward})
ENGINE_ENUM(Velmora::Quillet::Transition::PlayMode, {"Play", Velmora::Quillet::Transition::PlayMode::Play},
            {"Replay", Velmora::Quillet::Transition::PlayMode::Replay}, {"Skip", Velmora::Quillet::Transition::PlayMode::Skip})
ENGINE_ENUM(Velmora::Quillet::Transition::State, {"Show", Velmora::Quillet::Transition::State::Show},
            {"Idle", Velmora::Quillet::Transition::State::Idle}, {"Hide", Velmora::Quillet::Transition::State::Hide},
            {"Press", Velmora::Quillet::Transition::State::Press}, {"Click", Velmora::Quillet::Transition::State::Click})
