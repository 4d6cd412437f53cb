#include "SkinSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skinpack {

namespace {

constexpr int kRate = 22050;

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A sine note that starts softly and dies away, so it neither clicks nor drones.
void AddNote(std::vector<int16_t>& samples, double hz, double seconds) {
  const int count = static_cast<int>(seconds * kRate);
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.01);
    const double decay = std::exp(-4.0 * t / seconds);
    samples.push_back(static_cast<int16_t>(12000.0 * attack * decay * std::sin(2 * M_PI * hz * t)));
  }
}

}  // namespace

std::string AlertChimeWav() {
  std::vector<int16_t> samples;
  AddNote(samples, 880.0, 0.18);
  AddNote(samples, 1318.5, 0.30);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string wav = "RIFF";
  PutLe(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);         // format chunk size
  PutLe(wav, 1, 2);          // PCM
  PutLe(wav, 1, 2);          // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);  // bytes per second
  PutLe(wav, 2, 2);          // block align
  PutLe(wav, 16, 2);         // bits per sample
  wav += "data";
  PutLe(wav, dataBytes, 4);
  for (int16_t s : samples) PutLe(wav, static_cast<uint16_t>(s), 2);
  return wav;
}

}  // namespace skinpack
