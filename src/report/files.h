// The report's files: its directory and writes that a reader never sees
// half done.
#pragma once

#include <optional>
#include <string>

namespace report {

// Makes the directory (with its parents) and checks that a file can be
// written in it; the reason when it cannot.
std::optional<std::string> prepare_directory(const std::string& directory);

// Writes `content` to `path` under a temporary name beside it, then renames
// it into place; the reason when that fails, and nothing left behind.
std::optional<std::string> write_file(const std::string& path, const std::string& content);

}  // namespace report
