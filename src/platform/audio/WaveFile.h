#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace engine {

// Writes mono 32-bit float samples to a WAV file as they come: the exact values mixed, so two
// files of the same sound are the same bytes. The header's sizes are filled in on closing.
class WaveFileWriter {
 public:
  // The most sample bytes a WAV file's 32-bit sizes can count.
  static constexpr std::uint64_t kMaxDataBytes = 0xffffffffull - 50;

  WaveFileWriter() = default;
  WaveFileWriter(const WaveFileWriter&) = delete;
  WaveFileWriter& operator=(const WaveFileWriter&) = delete;
  ~WaveFileWriter();

  // False when the file cannot be written. `maxDataBytes` lowers the size limit (tests).
  bool open(const std::string& path, int sampleRate, std::uint64_t maxDataBytes = kMaxDataBytes);
  bool isOpen() const { return file_ != nullptr; }
  // Samples past the size limit are not written; closing says so.
  void write(std::span<const float> samples);
  // Finishes the file; returns what went wrong ("FILE: ..."), or nothing when the whole sound is in it.
  std::string close();

 private:
  void put(const void* bytes, std::size_t size);
  void header(std::uint64_t dataBytes);

  std::FILE* file_ = nullptr;
  std::string path_;
  int sampleRate_ = 0;
  std::uint64_t maxDataBytes_ = kMaxDataBytes;
  std::uint64_t dataBytes_ = 0;
  bool full_ = false;
  int error_ = 0;
};

}  // namespace engine
