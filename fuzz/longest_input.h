// The longest input a fuzz target has been given. When the environment names
// a file in VARNO_FUZZ_LONGEST_INPUT, each process appends that length to it
// as it exits, so that fuzz/long.sh can tell the longest input its processes
// tried: the fuzzer itself tells only the length limit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void note_input_length(std::size_t size) {
  struct Longest {
    std::size_t length = 0;
    ~Longest() {
      const char* path = std::getenv("VARNO_FUZZ_LONGEST_INPUT");
      if (path == nullptr) return;
      if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%zu\n", length);
        std::fclose(file);
      }
    }
  };
  static Longest longest;
  if (size > longest.length) longest.length = size;
}

}  // namespace fuzz
