// JSON values and text.
#include "documents/json_values.h"

#include <charconv>
#include <cmath>

namespace documents {

nlohmann::ordered_json number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  return *value;
}

std::string valid_utf8(const std::string& text) {
  // The JSON library's writer does the replacing; its string read back is
  // the text made valid.
  const std::string quoted =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

std::string json_text(const nlohmann::ordered_json& document, Layout layout) {
  const std::string text = document.dump(layout == Layout::kIndented ? 1 : -1, ' ', false,
                                         nlohmann::ordered_json::error_handler_t::replace);
  // The library escapes the C0 set. The text is valid UTF-8 by now, and
  // outside strings all ASCII: DEL is a byte of its own, and a C1 control
  // the lead byte C2 followed by 80 to 9F.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0x7F) {
      escaped += "\\u007f";
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escaped += {'\\', 'u', '0', '0', kHex[next >> 4], kHex[next & 0x0F]};
      ++i;
    } else {
      escaped += text[i];
    }
  }
  return escaped + "\n";
}

nlohmann::ordered_json single(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest decimal that reads back as this float; through a double it
  // can round otherwise, and then the double's own digits are written.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

}  // namespace documents
