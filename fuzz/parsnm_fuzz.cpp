// PARSNM over arbitrary lines of 1 to 255 characters with any NMAX from 1 to
// 255: nothing beyond NMAX is written, IERR is 0 or 1, and a second call
// gives the same answer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/parsnm.h"
#include "longest_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::note_input_length(size);
  if (size < 2) return 0;
  const std::int16_t nmax = static_cast<std::int16_t>(1 + data[0] % 255);
  const std::size_t length = std::min<std::size_t>(size - 1, 255);
  // The line in an allocation of its own, so that ASan sees a read past it.
  std::vector<char> line(data + 1, data + 1 + length);
  constexpr float kUntouched = -12345.0f;
  auto parse = [&](std::vector<float>& values, std::int16_t& nused, std::int16_t& ierr) {
    values.assign(nmax + 8, kUntouched);
    console::PARSNM(line.data(), static_cast<std::int16_t>(length), nused, values.data(), nmax,
                    ierr);
    for (std::size_t i = nmax; i < values.size(); ++i)
      if (values[i] != kUntouched) std::abort();  // written beyond NMAX
    if (ierr != 0 && ierr != 1) std::abort();
    if (nused < 0 || nused > static_cast<std::int16_t>(length)) std::abort();
  };
  std::vector<float> first, second;
  std::int16_t nused1, ierr1, nused2, ierr2;
  parse(first, nused1, ierr1);
  parse(second, nused2, ierr2);
  if (nused1 != nused2 || ierr1 != ierr2 ||
      std::memcmp(first.data(), second.data(), first.size() * sizeof(float)) != 0)
    std::abort();  // not the same answer twice
  return 0;
}
