#include "bench/workload.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace qv::bench {
namespace {

// SplitMix64: small, fast, and the same sequence everywhere.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Three letters and four digits: 26^3 * 10^4 plates. Multiplying by a number
// prime to 2, 5 and 13 permutes that range, so plates stay unique; a
// multiplier near the range times the golden ratio scatters the write order
// over the key space.
std::string Plate(std::uint32_t i) {
  constexpr std::uint64_t kPlates = 26ull * 26 * 26 * 10000;
  const std::uint64_t x = (static_cast<std::uint64_t>(i) * 108626617 + 12345) % kPlates;
  std::uint64_t letters = x / 10000;
  char text[10];
  text[2] = static_cast<char>('A' + letters % 26);
  letters /= 26;
  text[1] = static_cast<char>('A' + letters % 26);
  letters /= 26;
  text[0] = static_cast<char>('A' + letters % 26);
  std::snprintf(text + 3, sizeof text - 3, "%04u", static_cast<unsigned>(x % 10000));
  return std::string(text, 7) + "  ";
}

// The multiplier is prime to 10, so this permutes the nine-digit numbers.
std::string Fleet(std::uint32_t i) {
  const std::uint64_t x = (static_cast<std::uint64_t>(i) * 618033989 + 13) % 1'000'000'000ull;
  char text[16];
  std::snprintf(text, sizeof text, "%09u", static_cast<unsigned>(x));
  return text;
}

// About eight records share each description, as vehicles of one model do.
std::string Description(std::uint32_t i, std::uint32_t groups) {
  static constexpr std::array<const char*, 6> kModels = {
      "ONIBUS URBANO", "CAMINHAO TOCO", "MICRO ONIBUS", "CAVALO MEC", "VAN ESCOLAR",
      "RETRO ESCAV"};
  const std::uint32_t group = static_cast<std::uint32_t>(Mix(i) % groups);
  char text[32];
  std::snprintf(text, sizeof text, "%-13s %06u", kModels[group % kModels.size()],
                static_cast<unsigned>(group));
  return std::string(text, kDescriptionLength);
}

std::string Tail(const char* pattern) {
  std::string tail(kRecordLength - kTailOffset, ' ');
  for (std::size_t k = 0; k < tail.size(); ++k) tail[k] = pattern[k % 10];
  return tail;
}

}  // namespace

Workload MakeWorkload(std::uint32_t count) {
  Workload w;
  const std::uint32_t groups = count / 8 > 0 ? count / 8 : 1;
  w.plates.reserve(count);
  w.fleets.reserve(count);
  w.descriptions.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    w.plates.push_back(Plate(i));
    w.fleets.push_back(Fleet(i));
    w.descriptions.push_back(Description(i, groups));
  }
  // Fisher-Yates with our own generator; the modulo bias is of no matter here.
  w.order.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) w.order[i] = i;
  std::uint64_t state = 42;
  for (std::uint32_t i = count; i > 1; --i) {
    state = Mix(state);
    const std::uint32_t j = static_cast<std::uint32_t>(state % i);
    std::swap(w.order[i - 1], w.order[j]);
  }
  return w;
}

void FillRecord(const Workload& w, std::uint32_t i, bool rewritten, char* record) {
  // The tails are laid down once, so that filling a record costs the side
  // under test three small copies and one of 504 bytes, as a MOVE does.
  static const std::string kTails[2] = {Tail("0123456789"), Tail("ABCDEFGHIJ")};
  std::memcpy(record + kPlateOffset, w.plates[i].data(), kPlateLength);
  std::memcpy(record + kFleetOffset, w.fleets[i].data(), kFleetLength);
  std::memcpy(record + kDescriptionOffset, w.descriptions[i].data(), kDescriptionLength);
  const std::string& tail = kTails[rewritten ? 1 : 0];
  std::memcpy(record + kTailOffset, tail.data(), tail.size());
}

bool WriteKeysFile(const Workload& w, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  char number[16];
  for (std::uint32_t i = 0; i < w.count(); ++i) {
    std::snprintf(number, sizeof number, "%08u", static_cast<unsigned>(w.order[i] + 1));
    out << w.plates[i] << w.fleets[i] << w.descriptions[i] << number << '\n';
  }
  out.close();
  return static_cast<bool>(out);
}

}  // namespace qv::bench
