// The way to the report's directory.
#pragma once

#include <string>

namespace report {

// A path as a message shows it: quoted, on one line.
std::string quoted(const std::string& path);

// The directory at `path` opened, made first with its parents if it is
// missing; -1 and the refusal when it cannot be. A directory that was there
// is taken as the user named it, through links; one made here is opened
// without following a link, so that none put in its place between the two
// steps is followed. A link that another user put on the way, in a
// directory that everyone may write in (sticky, as /tmp), is refused.
int open_directory(const std::string& path, std::string& refusal);

}  // namespace report
