#pragma once
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/content/JsonText.h"

// Limits for Fields::field(name, member, limits): content beyond them is a load error naming the
// value, instead of a silent oddity or a run that asks for more memory or time than there is.
namespace engine {

template <class T>
std::string limitText(T v) {
  if constexpr (std::is_integral_v<T>) return std::to_string(v);
  else return floatText(static_cast<float>(v));
}

// A number from minimum to maximum.
template <class T>
struct Within {
  T minimum = std::numeric_limits<T>::lowest();
  T maximum = std::numeric_limits<T>::max();

  bool admits(const Json&, ReadContext&) const { return true; }
  void check(const T& v, ReadContext& ctx) const {
    if (v < minimum) ctx.error("must be at least " + limitText(minimum) + ", found " + limitText(v));
    else if (v > maximum) ctx.error("must be at most " + limitText(maximum) + ", found " + limitText(v));
  }
};

template <class T>
Within<T> atLeast(T minimum) {
  return {minimum, std::numeric_limits<T>::max()};
}

// A vector each of whose coordinates lies within ±limit.
struct Coordinates {
  float limit;

  bool admits(const Json&, ReadContext&) const { return true; }
  template <int N>
  void check(const glm::vec<N, float, glm::defaultp>& v, ReadContext& ctx) const {
    static constexpr const char* kAxes[] = {"x", "y", "z", "w"};
    for (int i = 0; i < N; ++i)
      if (!(std::fabs(v[i]) <= limit)) {
        ctx.error(std::string(kAxes[i]) + " must be within ±" + limitText(limit) + ", found " + limitText(v[i]));
        return;
      }
  }
};

// A list of at most maxCount entries, each within `each`. A longer list is refused unread.
template <class Each>
struct ListOf {
  std::size_t maxCount;
  Each each;

  bool admits(const Json& j, ReadContext& ctx) const {
    if (!j.is_array() || j.size() <= maxCount) return true;
    ctx.error("has " + std::to_string(j.size()) + " entries, more than the limit of " + std::to_string(maxCount));
    return false;
  }
  template <class T>
  void check(const std::vector<T>& list, ReadContext& ctx) const {
    for (std::size_t i = 0; i < list.size(); ++i) {
      FieldScope scope(ctx, elementLabel(i));
      each.check(list[i], ctx);
    }
  }
};

}  // namespace engine
