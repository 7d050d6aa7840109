#pragma once
// Whole-buffer reads and writes on a pipe or socket descriptor: a short transfer goes on where it
// stopped and an interrupted one is retried, so a message crosses whole or the call says it did
// not (the other end closed, or an error).
#include <cstddef>

namespace engine {

class PipeIo {
public:
    // True when all size bytes were written.
    static bool WriteAll(int fd, const void* data, std::size_t size);
    // True when all size bytes were read; false at the end of the stream or on an error.
    static bool ReadAll(int fd, void* data, std::size_t size);
};

}  // namespace engine
