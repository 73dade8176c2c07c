// What passes between the session and its drawing processes (drawing.h):
// jobs to a worker as frames over its socket, and requests to the starter,
// the process that starts the workers, over a channel of their own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pictures {

// Every byte sent or received, through interruptions; false on an error
// or, receiving, at the end of the stream first. A send to a process that
// has gone fails; it raises no SIGPIPE.
bool send_all(int fd, std::string_view bytes);
bool receive_all(int fd, void* to, std::size_t size);

// A frame: its length, then its bytes. A job is the frame of its failure's
// words, then its message's pieces, then an empty frame. Received frames
// are appended to `into`; `empty` tells the empty one. A frame of
// SharedBytes is its length's mark with the memory file's descriptor, whose
// bytes are appended; false when the descriptor did not come (none left in
// the receiving process, say) or cannot be read.
bool send_frame(int fd, std::string_view bytes);
bool receive_frame(int fd, std::string& into, bool& empty);

// Bytes that several jobs send (a grid's, which each of its pictures is
// drawn from): written once into a memory file, whose descriptor each
// job's worker receives with a frame of their own and reads, in place of
// the bytes copied through each worker's socket; sent as a frame of bytes
// when no memory file can be had (too many descriptors open, say).
class SharedBytes {
 public:
  explicit SharedBytes(std::string bytes);
  ~SharedBytes();
  SharedBytes(const SharedBytes&) = delete;
  SharedBytes& operator=(const SharedBytes&) = delete;
  // Sends them as the next frame; receive_frame() appends them to the
  // frames before.
  bool send(int fd) const;

 private:
  int file_ = -1;
  std::string bytes_;  // without a file
};

// What the session asks the starter: to start a worker on a socket sent
// with the request, answered with its pid or -errno, or how a worker that
// has gone ended, answered with its wait status. The answer is an int.
struct StarterRequest {
  enum Kind : char { kStart, kEnded } kind;
  pid_t pid;  // of the worker that has gone
};
bool send_request(int channel, StarterRequest request, int socket = -1);

// A drawing process's first steps: it ends when the process that made it
// does, has /dev/null for its standard streams, and the default action for
// every signal that has a handler (an ignored signal stays ignored).
void set_apart(pid_t parent);

// The starter's life: it answers the session's requests on `channel`,
// running each new worker as `work` (which never returns) in a process of
// its own, until the session closes the channel.
[[noreturn]] void serve_as_starter(int channel, const std::function<void(int socket)>& work);

}  // namespace pictures
