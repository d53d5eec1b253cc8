#pragma once

// The texts of the labels that rise over the player's car. The game shows them and the sound
// cues listen for them, so both read them from here.
namespace LabelTexts {
inline constexpr char ram[] = "+1sec";          // a traffic car rammed off the road
inline constexpr char tutorialRam[] = "Good!";  // the same in the tutorial, where no time is won
inline constexpr char hit[] = "-3sec";          // a traffic car met nose-on
inline constexpr char tutorialHit[] = "Bad!";   // the same in the tutorial, where no time is lost
inline constexpr char caught[] = "-5sec";       // the chase car caught up
}  // namespace LabelTexts
