// A touch script or a recording from the fuzzer (BR_FUZZ_FILE is script or recording): it must
// parse, with every number finite, or be refused as "name:line: what is wrong".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ShippedContent.h"
#include "platform/input/InputError.h"
#include "platform/input/TouchRecording.h"
#include "platform/input/TouchScript.h"

namespace {

// Reads a fuzz input to its end through one of two parsers, the choice being fixed when the target
// is compiled. Events and frames are pulled one by one and checked as they come, and an InputError
// raised by the parse or by a later read lands in the same handler. A broken rule ends in
// fuzz::fail, which does not return; exceptions of other types are left to escape.
enum class Kind { Script, Recording };
constexpr Kind kKind = Kind::BR_FUZZ_FILE;
constexpr const char* kName = "fuzz.txt";

void checkFinite(double value, const char* what) {
  if (!std::isfinite(value)) fuzz::fail(std::string("accepted a ") + what + " that is not finite");
}

void checkPosition(engine::Vec2 position, const char* what) {
  checkFinite(position.x, what);
  checkFinite(position.y, what);
}

void readScript(std::string_view text) {
  auto script = engine::TouchScript::parse(text, kName);
  double last = 0.0;
  for (engine::TouchScriptEvent event; script.next(event);) {
    // Comes before the order check because a NaN compares false with everything and would pass it.
    checkFinite(event.time, "time");
    // Equal times are accepted, and a negative first time is refused since last starts at 0: 0.5,
    // 0.5, 0.4 fails on the third event.
    if (event.time < last) fuzz::fail("accepted a time that goes back");
    last = event.time;
    checkPosition(event.position, "position");
    if (event.finger < 0 || event.finger >= engine::TouchScript::kFingerCount) fuzz::fail("accepted a finger out of range");
  }
}

void readRecording(std::string_view text) {
  auto recording = engine::TouchRecording::parse(text, kName);
  engine::TouchList touches;
  while (const auto time = recording.next(touches)) {
    checkFinite(*time, "frame time");
    for (const auto& touch : touches.touches()) {
      checkPosition(touch.position, "position");
      checkPosition(touch.deltaPosition, "delta");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (kKind == Kind::Script) readScript(text);
    else readRecording(text);
  } catch (const engine::InputError& refused) {
    const std::string message = refused.what();
    // Searching back from position 0 can match only at the very start of the message.
    if (message.rfind(std::string(kName) + ":", 0) != 0) fuzz::fail("an error that does not name the file and line: " + message);
  }
  return 0;
}
