#pragma once
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

// A diagnostic line in world space (as read from DebugLines::lines()).
struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{};
  float duration = 0.0f;  // seconds of real time it stays; 0 shows it for one frame
  bool depthTest = true;  // false draws it over everything
  double drawnAt = 0.0;   // real time of the frame that drew it
};

// The lines and rays drawn for diagnosis. Each entry shows in the frame that drew it and stays
// until `duration` seconds of real time have passed; real time, so that a line drawn every frame
// while the game is paused does not pile up. Points go through the drawing matrix, when the
// lines are read or the matrix changes: a frame nobody draws skips the work.
class DebugLines {
 public:
  void line(const Vec3& from, const Vec3& to, const Color& color = {}, float duration = 0.0f, bool depthTest = true);
  // From origin to origin + direction; the direction's length is the ray's length.
  void ray(const Vec3& origin, const Vec3& direction, const Color& color = {}, float duration = 0.0f, bool depthTest = true);

  // Starts a frame at real time `now`, dropping the entries whose time is over.
  void beginFrame(double now);
  // Sets the real time new entries are stamped with, dropping nothing.
  void setClock(double now) { now_ = now; }
  void clear() {
    lines_.clear();
    placed_ = 0;
  }

  void setMatrix(const Mat4& matrix) {
    place();
    matrix_ = matrix;
  }
  const Mat4& matrix() const { return matrix_; }

  std::span<const DebugLine> lines() const {
    place();
    return lines_;
  }

 private:
  // Takes the entries drawn since the last placing through the drawing matrix.
  void place() const;

  mutable std::vector<DebugLine> lines_;
  mutable std::size_t placed_ = 0;  // the first placed_ entries are in world space, the rest in the matrix's
  Mat4 matrix_{1.0f};
  double now_ = 0.0;
};

}  // namespace engine
