// PNG images, by zlib, as data URIs.
#include "pictures/png_image.h"

#include <zlib.h>

#include <algorithm>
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

// The byte that PNG's filter `type` (0 to 4) writes for a byte of `row`,
// from the one before it, the one above it and the one before that.
template <int type>
std::uint8_t filtered(int byte, int left, int up, int corner) {
  const int predicted = type == 1   ? left
                        : type == 2 ? up
                        : type == 3 ? (left + up) / 2
                        : type == 4 ? paeth(left, up, corner)
                                    : 0;
  return static_cast<std::uint8_t>((byte - predicted) & 255);
}

// A row filtered by filter `type` into `out`, `above` the row before
// (zeros for the first), one byte a pixel's step; and how far its bytes
// are from zero, which PNG's authors suggest to choose a filter by.
template <int type>
long filter(const std::uint8_t* row, const std::uint8_t* above, std::size_t size, std::uint8_t* out) {
  long sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b =
        filtered<type>(row[i], i > 0 ? row[i - 1] : 0, above[i], i > 0 ? above[i - 1] : 0);
    if (out != nullptr) out[i] = b;
    sum += b < 128 ? b : 256 - b;
  }
  return sum;
}

long filter(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
            std::uint8_t* out) {
  switch (type) {
    case 0: return filter<0>(row, above, size, out);
    case 1: return filter<1>(row, above, size, out);
    case 2: return filter<2>(row, above, size, out);
    case 3: return filter<3>(row, above, size, out);
    default: return filter<4>(row, above, size, out);
  }
}

// The rows filtered, each by the filter whose bytes are nearest zero (a
// row the same as the one above it by Up, to zeros), and deflated.
std::string filtered_rows(const std::vector<std::uint8_t>& packed, std::size_t row_size,
                          std::size_t rows) {
  std::string raw((row_size + 1) * rows, '\0');
  const std::vector<std::uint8_t> zeros(row_size);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = packed.data() + r * row_size;
    const std::uint8_t* above = r > 0 ? row - row_size : zeros.data();
    auto* out = reinterpret_cast<std::uint8_t*>(raw.data() + r * (row_size + 1));
    int best = 2;  // Up, which leaves a row like the one above it all zeros
    if (r == 0 || !std::equal(row, row + row_size, above)) {
      long least = -1;
      for (int type = 0; type < 5; ++type) {
        const long sum = filter(type, row, above, row_size, nullptr);
        if (least < 0 || sum < least) least = sum, best = type;
      }
    }
    out[0] = static_cast<std::uint8_t>(best);
    filter(best, row, above, row_size, out + 1);
  }
  // zlib's best level with its search for a match cut from 4096 places to
  // 32: on rows of repeated blocks a thirtieth of the time, a sixth more
  // bytes.
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::bad_alloc();
  deflateTune(&stream, 32, 258, 258, 32);
  std::string deflated(deflateBound(&stream, static_cast<uLong>(raw.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
  stream.avail_out = static_cast<uInt>(deflated.size());
  const int done = deflate(&stream, Z_FINISH);
  deflated.resize(stream.total_out);
  deflateEnd(&stream);
  if (done != Z_STREAM_END) throw std::bad_alloc();  // zlib's only failure with room enough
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
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t* from = pixels.data() + r * columns;
    std::uint8_t* to = packed.data() + r * row_size;
    if (depth == 8) {
      for (std::size_t c = 0; c < columns; ++c) to[c] = static_cast<std::uint8_t>(place[from[c]]);
      continue;
    }
    for (std::size_t c = 0; c < columns; ++c)
      to[c / per_byte] |= static_cast<std::uint8_t>(
          place[from[c]] << (8 - depth * static_cast<int>(c % per_byte + 1)));
  }
  const std::string image_data = filtered_rows(packed, row_size, rows);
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
