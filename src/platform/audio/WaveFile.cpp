/*
 * Streams float samples to disk behind a fixed-size header that is written twice. Opening writes
 * it with the largest sizes, writing appends samples and counts their bytes, and closing goes back
 * to put the real sizes in the same 58 bytes. Failures on the way are only remembered, and the
 * first one is reported by close.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/math/Bits.h"

namespace engine {

namespace {
constexpr std::uint16_t kFloatFormat = 3;
constexpr std::size_t kHeaderBytes = 58;  // RIFF, fmt (18 bytes), fact and data chunk heads

// Little-endian, whatever the machine.
template <std::size_t N>
void littleEndian(std::array<unsigned char, kHeaderBytes>& out, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < N; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

// The message from close is lost here, so a caller who wants it must call close first.
WaveFileWriter::~WaveFileWriter() { close(); }

bool WaveFileWriter::open(const std::string& path, int sampleRate, std::uint64_t maxDataBytes) {
  // Must come before the fields are reset: finishing an earlier file still needs its own rate,
  // byte count and path.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  path_ = path;
  sampleRate_ = sampleRate;
  maxDataBytes_ = std::min(maxDataBytes, kMaxDataBytes);
  dataBytes_ = 0;
  full_ = false;
  error_ = 0;
  // Sizes of "as long as it gets" until closing: a stream, or a run cut short, still reads.
  if (file_) header(kMaxDataBytes);
  return file_ != nullptr;
}

void WaveFileWriter::put(const void* bytes, std::size_t size) {
  // Only the first failure is kept, as later ones often just follow from it; EIO stands in when
  // errno says nothing.
  if (std::fwrite(bytes, 1, size, file_) != size && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void WaveFileWriter::header(std::uint64_t dataBytes) {
  std::array<unsigned char, kHeaderBytes> h{};
  const auto text = [&h](std::size_t at, const char* word) { std::memcpy(h.data() + at, word, 4); };
  const auto frames = dataBytes / 4;
  text(0, "RIFF");
  // The RIFF size leaves out its own first 8 bytes, so it is 50 more than the data. That is why
  // kMaxDataBytes stops 50 short of the 32-bit limit.
  littleEndian<4>(h, 4, kHeaderBytes - 8 + dataBytes);
  text(8, "WAVE");
  text(12, "fmt ");
  littleEndian<4>(h, 16, 18);
  littleEndian<2>(h, 20, kFloatFormat);
  littleEndian<2>(h, 22, 1);  // mono
  littleEndian<4>(h, 24, static_cast<std::uint64_t>(sampleRate_));
  littleEndian<4>(h, 28, static_cast<std::uint64_t>(sampleRate_) * 4);
  littleEndian<2>(h, 32, 4);   // bytes a frame
  littleEndian<2>(h, 34, 32);  // bits a sample
  littleEndian<2>(h, 36, 0);   // no extension
  text(38, "fact");
  littleEndian<4>(h, 42, 4);
  littleEndian<4>(h, 46, frames);
  text(50, "data");
  littleEndian<4>(h, 54, dataBytes);
  put(h.data(), h.size());
}

void WaveFileWriter::write(std::span<const float> samples) {
  if (!file_) return;
  std::array<unsigned char, 4 * 256> bytes;
  std::size_t at = 0;
  for (const float s : samples) {
    // Tested for a whole sample, so none is ever split: a limit of 10 bytes takes two samples and
    // stops at the third.
    if (dataBytes_ + 4 > maxDataBytes_) {
      full_ = true;
      break;
    }
    const std::uint32_t word = bitsOf(s);
    for (int i = 0; i < 4; ++i) bytes[at++] = static_cast<unsigned char>(word >> (8 * i));
    dataBytes_ += 4;
    // The block holds 256 whole samples, so at lands exactly on its size.
    if (at == bytes.size()) {
      put(bytes.data(), at);
      at = 0;
    }
  }
  // Writes the last, partly filled block; after a full one, at is 0 and nothing is written.
  put(bytes.data(), at);
}

std::string WaveFileWriter::close() {
  if (!file_) return {};
  // A stream that cannot seek keeps the open-ended sizes.
  if (std::fseek(file_, 0, SEEK_SET) == 0) header(dataBytes_);
  // Buffered bytes may reach the disk only now, so a full disk can first show here or in fclose.
  if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
  if (std::fclose(file_) != 0 && error_ == 0) error_ = errno;
  file_ = nullptr;
  // A write error outranks the length limit, since the cut-off count would then promise samples
  // that may not be there.
  if (error_ != 0) return path_ + ": could not write the whole sound (" + std::strerror(error_) + ")";
  if (full_)
    return path_ + ": the sound is longer than a WAV file holds; cut after " + std::to_string(dataBytes_ / 4) + " samples";
  return {};
}

}  // namespace engine
