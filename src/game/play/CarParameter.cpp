/*
 * Holds four presets of car tuning values and copies a chosen one into the static fields of
 * CarParameter. Those fields are shared by the whole process, so a preset stays in force across
 * scene loads until the fields are written again. The play controller reads initSpeed in its
 * constructor and in onStart, so a preset applied later does not change what those steps took.
 */
#include "game/play/Manager.h"

namespace {

// The ten values of one preset, in field order.
struct Preset {
  // The presets below fill these by position, so reordering the fields would silently reassign
  // their numbers.
  float initSpeed, maxSpeed1, maxSpeed2, accSpeed1, accSpeed2, minSpeed1, minSpeed3, minSpeed4, moveMaxX, moveXSpeed;
};

constexpr Preset kDefault{100, 130, 140, 80, 20, 100, 40, 100, 14, 7.5f};
// Starts from 0 and lowers both maxima to 40 and minSpeed1 to 30; the rest matches the default.
constexpr Preset kTutorial1{0, 40, 40, 80, 20, 30, 40, 100, 14, 7.5f};
constexpr Preset kTutorial2{100, 100, 100, 80, 20, 100, 40, 100, 14, 7.5f};
constexpr Preset kTutorial3{100, 120, 120, 80, 20, 100, 40, 100, 5.5f, 7.5f};

// A field added to Preset must be copied here too, or switching presets leaves its old value.
void apply(const Preset& p) {
  using P = Manager::CarParameter;
  P::initSpeed = p.initSpeed;
  P::maxSpeed1 = p.maxSpeed1;
  P::maxSpeed2 = p.maxSpeed2;
  P::accSpeed1 = p.accSpeed1;
  P::accSpeed2 = p.accSpeed2;
  P::minSpeed1 = p.minSpeed1;
  P::minSpeed3 = p.minSpeed3;
  P::minSpeed4 = p.minSpeed4;
  P::moveMaxX = p.moveMaxX;
  P::moveXSpeed = p.moveXSpeed;
}

}  // namespace

// The class starts out with the default preset, constant-initialised so it holds before any
// other static initialiser of the process can read it.
float Manager::CarParameter::initSpeed = kDefault.initSpeed;
float Manager::CarParameter::maxSpeed1 = kDefault.maxSpeed1;
float Manager::CarParameter::maxSpeed2 = kDefault.maxSpeed2;
float Manager::CarParameter::accSpeed1 = kDefault.accSpeed1;
float Manager::CarParameter::accSpeed2 = kDefault.accSpeed2;
float Manager::CarParameter::minSpeed1 = kDefault.minSpeed1;
float Manager::CarParameter::minSpeed3 = kDefault.minSpeed3;
float Manager::CarParameter::minSpeed4 = kDefault.minSpeed4;
float Manager::CarParameter::moveMaxX = kDefault.moveMaxX;
float Manager::CarParameter::moveXSpeed = kDefault.moveXSpeed;

void Manager::CarParameter::SetForDefaultParameter() { apply(kDefault); }
void Manager::CarParameter::SetForTutorialParameter1() { apply(kTutorial1); }
void Manager::CarParameter::SetForTutorialParameter2() { apply(kTutorial2); }
void Manager::CarParameter::SetForTutorialParameter3() { apply(kTutorial3); }
