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

std::string json_text(const nlohmann::ordered_json& document) {
  return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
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
