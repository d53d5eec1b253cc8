#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mixer;

// The browser's sound through emscripten's OpenAL (Web Audio underneath). A page has no audio
// thread, so the main loop tops up a short queue of buffers every frame. The browser starts the
// sound on the first touch or key.
class OpenAlStream {
 public:
  static std::unique_ptr<OpenAlStream> open(Mixer& mixer, std::string& error);
  ~OpenAlStream();
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;

  // Refills the buffers the browser has played; call once a frame.
  void pump();

 private:
  static constexpr int kBuffers = 4;
  static constexpr int kFrames = 1024;  // about 23 ms a buffer at 44.1 kHz

  explicit OpenAlStream(Mixer& mixer) : mixer_(mixer) {}
  void fill(unsigned buffer);

  Mixer& mixer_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  unsigned source_ = 0;
  std::array<unsigned, kBuffers> buffers_{};
  std::vector<float> block_ = std::vector<float>(kFrames);
};

}  // namespace engine
