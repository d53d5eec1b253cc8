#pragma once
#include <cstdint>
#include <vector>

#include "game/play/OneHeart.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The lives row: fills exactly the hearts up to its head. No rule of the level consults it.
class Hearts : public engine::Component {
  ENGINE_COMPONENT(Hearts, 0)
 public:
  void onStart() override;

  void set(std::int32_t setValue);
  void add(std::int32_t addValue);
  bool IsGameOver() const { return currentHeartsHead < 0; }

  std::int32_t head() const { return currentHeartsHead; }

 private:
  std::int32_t currentHeartsHead = -1;
  std::vector<engine::Ref<OneHeart>> hearts;
  bool collected = false;
};
