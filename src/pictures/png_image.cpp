// PNG images by libpng, as data URIs.
#include "pictures/png_image.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <stdexcept>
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

// An indexed-colour PNG file of `width` by `height` pixels, by libpng.
std::string png_file(int width, int height, std::span<const std::uint8_t> pixels,
                     std::span<const Rgb> colours) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.flags = PNG_IMAGE_FLAG_FAST;
  image.colormap_entries = static_cast<png_uint_32>(colours.size());
  std::vector<png_byte> colour_map;
  for (const Rgb& colour : colours)
    colour_map.insert(colour_map.end(), {colour.red, colour.green, colour.blue});
  std::string file(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');  // room for any such image
  png_alloc_size_t size = file.size();
  if (png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), width,
                                colour_map.data())) {
    file.resize(size);
    return file;
  }
  throw std::runtime_error(std::string("the image of node values cannot be made: ") +
                           image.message);
}

}  // namespace

std::string png_data(int width, int height, std::span<const std::uint8_t> pixels,
                     std::span<const Rgb> colours) {
  // Only the colours the pixels use, in the order they first do: a small
  // image's palette no larger than it, and fewer bits a pixel where few
  // colours are used (the library writes 1, 2 or 4 for 2, 4 or 16).
  std::array<int, 256> place;
  place.fill(-1);
  std::vector<Rgb> used;
  std::vector<std::uint8_t> placed(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    int& at = place[pixels[i]];
    if (at < 0) {
      at = static_cast<int>(used.size());
      used.push_back(colours[pixels[i]]);
    }
    placed[i] = static_cast<std::uint8_t>(at);
  }
  return "data:image/png;base64," + base64(png_file(width, height, placed, used));
}

}  // namespace pictures
