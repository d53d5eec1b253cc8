#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Collider;
class Component;

namespace detail {
// Dense ids for component classes, in the order their identities are first asked for.
std::uint32_t nextComponentTypeId();
}  // namespace detail

// The trigger steps a component class may have of its own, as bits.
enum TriggerSteps : std::uint8_t {
  kTriggerBegin = 1,
  kTriggerContinue = 2,
  kTriggerEnd = 4,
  kAllTriggerSteps = kTriggerBegin | kTriggerContinue | kTriggerEnd,
};
static_assert(kTriggerBegin + kTriggerContinue + kTriggerEnd == kAllTriggerSteps && (kTriggerBegin & (kTriggerBegin - 1)) == 0 &&
                  (kTriggerContinue & (kTriggerContinue - 1)) == 0 && (kTriggerEnd & (kTriggerEnd - 1)) == 0,
              "each trigger step is a bit of its own");

// Identity of a component class: its name, the execution order of its steps (lower runs first;
// ties run in creation order), a small id that indexes per-class tables, and whether the class
// has per-frame and late steps, and which trigger steps, of its own (all when unknown). The
// flags hold for objects of exactly `exact`; a subclass without an identity of its own may add
// steps.
struct ComponentType {
  const char* name;
  int executionOrder;
  std::uint32_t id = detail::nextComponentTypeId();
  const std::type_info* exact = nullptr;
  bool hasFrame = true;
  bool hasLateFrame = true;
  std::uint8_t triggerSteps = kAllTriggerSteps;
};

namespace detail {
// The trigger steps Class has of its own: a step it does not override is found in Component.
template <class Class>
constexpr std::uint8_t ownTriggerSteps() {
  using Step = void (Component::*)(Collider&);
  return static_cast<std::uint8_t>((std::is_same_v<decltype(&Class::onTriggerBegin), Step> ? 0 : kTriggerBegin) |
                                   (std::is_same_v<decltype(&Class::onTriggerContinue), Step> ? 0 : kTriggerContinue) |
                                   (std::is_same_v<decltype(&Class::onTriggerEnd), Step> ? 0 : kTriggerEnd));
}
}  // namespace detail

}  // namespace engine

// Declares the identity of a component class; put it first in the class body.
// A step the class does not override is found in Component itself.
#define ENGINE_COMPONENT(Class, Order)                                                           \
 public:                                                                                         \
  static const ::engine::ComponentType& staticType() {                                           \
    using Step = void (::engine::Component::*)();                                                \
    static const ::engine::ComponentType t{#Class,                                               \
                                           Order,                                                \
                                           ::engine::detail::nextComponentTypeId(),              \
                                           &typeid(Class),                                       \
                                           !std::is_same_v<decltype(&Class::onFrame), Step>,     \
                                           !std::is_same_v<decltype(&Class::onLateFrame), Step>, \
                                           ::engine::detail::ownTriggerSteps<Class>()};          \
    return t;                                                                                    \
  }                                                                                              \
  const ::engine::ComponentType& type() const override { return staticType(); }
