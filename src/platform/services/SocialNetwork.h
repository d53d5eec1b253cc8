#pragma once
#include <functional>

namespace engine {

// Client of the social-network service.
class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  virtual bool isInitialized() = 0;
  // Starts initialisation; onInitComplete runs once it is done (possibly before this returns).
  virtual void initialize(std::function<void()> onInitComplete) = 0;
  virtual void activateApp() = 0;
};

}  // namespace engine
