#pragma once
// The answer to a WebRequest, handed to its callback on the main thread.
#include <string>

namespace engine {

struct WebResponse {
    // True only for a completed transfer with an HTTP status in 200..299 within the size cap
    // (and, for a picture, a body that starts like a PNG, JPEG, GIF or BMP file).
    bool ok = false;
    long status = 0;    // HTTP status; 0 when no answer came (refused, timed out, bad URL)
    std::string error;  // why it failed; empty when ok
    std::string url;    // as requested
    std::string contentType;
    std::string body;  // text or picture bytes; empty unless ok
};

}  // namespace engine
