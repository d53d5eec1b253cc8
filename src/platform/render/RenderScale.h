#pragma once

namespace engine {

// The share of the screen's pixels, per side, the 3D scene is drawn at: lowered when frames come
// late, raised again once they keep up, never above 1 (the screen's own pixels). Fed the spacing
// of frames on the real clock; it judges them a window of frames at a time, so one hitch moves
// nothing. Its levels are powers of one factor.
// Two ways it could see-saw are held off, each wait doubling every time, back to the first once
// a move holds: a level that comes late soon after a climb to it (a picture on the edge of its
// budget), and steps down that do not help: one that makes frames late more often (a GPU whose
// stretching of the picture costs more than the pixels saved) is undone at once, and steps all
// the way to the floor that bring the frames no nearer their time (late for another reason than
// the pixels) are undone together. The first frames (a start, shaders made) are not judged.
class RenderScale {
 public:
  struct Settings {
    double lateSeconds = 0.0175;  // a frame a 60 Hz display cannot show on time
    double ignoreSeconds = 0.5;   // a pause, a hidden window or a load, not a slow picture
    int windowFrames = 20;
    int lateFrames = 4;    // late frames in a window that lower the scale
    float factor = 0.84f;  // per side, a step down; up is its inverse
    float lowest = 0.5f;
    int firstPatience = 2;       // windows before a climb, or before steps down after some undone
    int mostPatience = 32;       // before a climb
    int mostDropPatience = 128;  // before steps down after some undone
    int startFrames = 60;        // not judged
    int holdWindows = 3;         // windows a climb must last to count as held
  };

  RenderScale() = default;
  explicit RenderScale(const Settings& settings) : settings_(settings) {}

  // One frame's spacing from the previous one, in seconds.
  void frameTook(double seconds);
  // A set scale (at most 1) that frame times no longer move; `follow` undoes it.
  void fix(float scale);
  void follow() { fixed_ = false; }

  float scale() const;
  bool fixed() const { return fixed_; }

 private:
  void judgeWindow(int late);
  void moveTo(int level);
  void giveUpDescent(int level);

  Settings settings_;
  int level_ = 0;  // the scale is factor^level, at least `lowest`
  float fixedScale_ = 1.0f;
  bool fixed_ = false;
  int frames_ = 0, late_ = 0;
  int goodWindows_ = 0;
  int patience_ = settings_.firstPatience;  // before a climb
  int sinceClimb_ = -1;                     // windows since the last climb; -1 once it held or before any
  int dropPatience_ = settings_.firstPatience;
  int dropWait_ = 0;  // windows to go before steps down may be tried again
  // The steps down under way: the level they started from and the late frames of the window that
  // started them; -1 when none is under way.
  int descentFrom_ = -1, lateAtDescent_ = 0;
  int lateBeforeStep_ = -1;  // of the window that made the last step down, until the next is judged
  int started_ = 0;          // frames seen, up to startFrames
};

}  // namespace engine
