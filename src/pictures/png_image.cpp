// PNG images, by zlib, as data URIs.
#include "pictures/png_image.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

namespace pictures {
namespace {

// Bytes as base64, for a data URI.
std::string base64(std::string_view bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += left > 1 ? kDigits[group >> 6 & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

void append_u32(std::string& file, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(value >> shift & 255);
}

void append_chunk(std::string& file, std::string_view type, std::string_view data) {
  append_u32(file, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = file.size();
  file.append(type).append(data);
  append_u32(file, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(file.data() + start),
                             static_cast<uInt>(file.size() - start))));
}

int paeth(int left, int up, int corner) {
  const int p = left + up - corner;
  const int to_left = std::abs(p - left), to_up = std::abs(p - up), to_corner = std::abs(p - corner);
  if (to_left <= to_up && to_left <= to_corner) return left;
  return to_up <= to_corner ? up : corner;
}

// A row filtered by PNG's filter `type` (0 to 4), `above` the row before
// (zeros for the first), one byte a pixel's step.
void filter(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
            std::string& out) {
  out += static_cast<char>(type);
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i > 0 ? row[i - 1] : 0, up = above[i], corner = i > 0 ? above[i - 1] : 0;
    const int predicted = type == 1   ? left
                          : type == 2 ? up
                          : type == 3 ? (left + up) / 2
                          : type == 4 ? paeth(left, up, corner)
                                      : 0;
    out += static_cast<char>((row[i] - predicted) & 255);
  }
}

// The deflated rows, `adaptive` choosing each row's filter as the one whose
// bytes are nearest zero, else every row by filter `type`.
std::string filtered_rows(const std::vector<std::uint8_t>& packed, std::size_t row_size,
                          std::size_t rows, int type, bool adaptive) {
  std::string raw;
  raw.reserve((row_size + 1) * rows);
  const std::vector<std::uint8_t> zeros(row_size);
  std::string trial;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = packed.data() + r * row_size;
    const std::uint8_t* above = r > 0 ? row - row_size : zeros.data();
    if (!adaptive) {
      filter(type, row, above, row_size, raw);
      continue;
    }
    std::string best;
    long best_sum = -1;
    for (int t = 0; t < 5; ++t) {
      trial.clear();
      filter(t, row, above, row_size, trial);
      long sum = 0;
      for (std::size_t i = 1; i < trial.size(); ++i) {
        const int b = static_cast<std::uint8_t>(trial[i]);
        sum += b < 128 ? b : 256 - b;
      }
      if (best_sum < 0 || sum < best_sum) best_sum = sum, best = trial;
    }
    raw += best;
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::bad_alloc();  // zlib's only failure with room enough
  deflated.resize(size);
  return deflated;
}

}  // namespace

std::string png_data(int width, int height, std::span<const std::uint8_t> pixels,
                     std::span<const Rgb> colours) {
  std::array<int, 256> place;
  place.fill(-1);
  for (std::uint8_t pixel : pixels) place[pixel] = 0;
  std::string palette;
  int used = 0;
  for (std::size_t c = 0; c < place.size(); ++c)
    if (place[c] == 0) {
      place[c] = used++;
      palette += {static_cast<char>(colours[c].red), static_cast<char>(colours[c].green),
                  static_cast<char>(colours[c].blue)};
    }
  const int depth = used <= 2 ? 1 : used <= 4 ? 2 : used <= 16 ? 4 : 8;
  const std::size_t per_byte = 8 / static_cast<std::size_t>(depth);
  const std::size_t columns = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
  const std::size_t row_size = (columns + per_byte - 1) / per_byte;
  std::vector<std::uint8_t> packed(row_size * rows);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      const int shift = 8 - depth * static_cast<int>(c % per_byte + 1);
      packed[r * row_size + c / per_byte] |=
          static_cast<std::uint8_t>(place[pixels[r * columns + c]] << shift);
    }
  std::string image_data;
  for (int type = 0; type <= 5; ++type) {
    std::string trial = filtered_rows(packed, row_size, rows, type, type == 5);
    if (image_data.empty() || trial.size() < image_data.size()) image_data = std::move(trial);
  }
  std::string file = "\x89PNG\r\n\x1a\n";
  std::string header;
  append_u32(header, static_cast<std::uint32_t>(width));
  append_u32(header, static_cast<std::uint32_t>(height));
  header += {static_cast<char>(depth), 3, 0, 0, 0};  // indexed colour, deflate, no interlace
  append_chunk(file, "IHDR", header);
  append_chunk(file, "PLTE", palette);
  append_chunk(file, "IDAT", image_data);
  append_chunk(file, "IEND", "");
  return "data:image/png;base64," + base64(file);
}

}  // namespace pictures
