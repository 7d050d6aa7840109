/*
 * Carries host calls and messages as lines of text over two descriptors, which may be one and the
 * same socket. Outgoing calls are encoded and written in full before Call returns. Incoming bytes
 * gather in _buffer during Poll, and TakeLines cuts them into lines, decodes them and keeps the
 * unfinished rest for a later read. Each direction has its own closed flag, which is never cleared
 * again, so one side can fail while the other goes on working.
 */
#include "game/hostshell/LineJsonTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "game/hostshell/HostJson.h"
#include "game/hostshell/HostJsonParser_impl.h"

namespace toyfront {

using engine::Log;
using nlohmann::json;

LineJsonTransport::LineJsonTransport(int readFd, int writeFd, bool ownsFds)
    : _readFd(readFd),
      _writeFd(writeFd),
      _ownsFds(ownsFds),
      _readClosed(readFd < 0),
      _writeClosed(writeFd < 0) {
    // This setting holds for the whole process, not just for these descriptors, and the destructor
    // does not undo it. Without it a write to a closed pipe would raise the signal before Call
    // could see the error.
    std::signal(SIGPIPE, SIG_IGN);
    if (_readClosed) Log::Error("host pipe: no input to read messages from");
    if (_writeClosed) Log::Error("host pipe: no output to write calls to");
}

LineJsonTransport::~LineJsonTransport() {
    if (!_ownsFds) return;
    if (_readFd >= 0) ::close(_readFd);
    // A socket serves both directions with one descriptor. Closing it a second time could close an
    // unrelated file that had been given the same number meanwhile.
    if (_writeFd >= 0 && _writeFd != _readFd) ::close(_writeFd);
}

std::unique_ptr<LineJsonTransport> LineJsonTransport::Stdio() {
    // Copies of the two descriptors: if the game was started with stdin or stdout closed, the
    // numbers 0 and 1 may later name some other file (the settings store), which must never be
    // read as messages or written with calls.
    const int in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    // A descriptor that cannot be copied comes back as -1, which the constructor takes as a closed
    // side. The transport owns the copies only, so destroying it leaves the standard streams open.
    const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    return std::make_unique<LineJsonTransport>(in, out, true);
}

std::unique_ptr<LineJsonTransport> LineJsonTransport::ConnectUnix(const std::string& path,
                                                                  std::string& error) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The length must stay below the size of sun_path, so that the zeroed addr keeps a terminating
    // zero after the copy. A zero byte inside the path would end it early and name another socket.
    if (path.empty() || path.size() >= sizeof(addr.sun_path) || path.find('\0') != std::string::npos) {
        error = "socket path must be 1 to " + std::to_string(sizeof(addr.sun_path) - 1) + " bytes";
        return nullptr;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        error = "cannot connect to " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LineJsonTransport>(fd, fd, true);
}

std::string LineJsonTransport::EncodeCall(const std::string& operation, const std::string& parameter) {
    return HostJsonParser::Dump(json{{"call", operation}, {"parameter", parameter}});
}

// Fills a local message and moves it to out only at the end, so out is untouched when false is
// returned.
bool LineJsonTransport::DecodeMessage(const std::string& line, HostMessage& out, std::string& error) {
    std::optional<json> parsed = HostJsonParser::Parse(line, kMaxLineBytes, 2, error, kMaxLineValues);
    if (!parsed) return false;
    if (!parsed->is_object()) {
        error = std::string("a line should be a JSON object, not ") + HostJsonParser::TypeName(*parsed);
        return false;
    }
    HostMessage m;
    for (const auto& [key, field] : {std::pair<const char*, std::string*>{"method", &m.method},
                                     {"argument", &m.argument},
                                     {"object", &m.object}}) {
        const auto it = parsed->find(key);
        // A null member counts as absent: {"method":null} ends in the "missing" error below, while
        // a null argument just stays empty.
        if (it == parsed->end() || it->is_null()) continue;
        if (!it->is_string()) {
            error = std::string("\"") + key + "\" should be a string, not " + HostJsonParser::TypeName(*it);
            return false;
        }
        *field = it->get<std::string>();
    }
    if (m.method.empty()) {
        error = "\"method\" is missing";
        return false;
    }
    out = std::move(m);
    return true;
}

void LineJsonTransport::Call(const std::string& operation, const std::string& parameter) {
    if (_writeClosed) {
        Log::Warning("host pipe: closed, dropped call ", operation);
        return;
    }
    const std::string line = EncodeCall(operation, parameter) + "\n";
    std::size_t done = 0;
    // One write may take only part of the line. If 60 of 100 bytes go out, done becomes 60 and the
    // next round offers the other 40.
    while (done < line.size()) {
        const ssize_t n = ::write(_writeFd, line.data() + done, line.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking descriptor handed to us: wait until it takes more.
            pollfd p{_writeFd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
        } else {
            Log::Error("host pipe: writing failed (", n < 0 ? std::strerror(errno) : "nothing written",
                       "); no more calls go out");
            // Part of the line may already be out, so a later call would be glued to that
            // fragment; the side stays closed for good.
            _writeClosed = true;
            return;
        }
    }
}

void LineJsonTransport::Poll(std::vector<HostMessage>& out) {
    std::size_t taken = 0;
    char chunk[64 * 1024];
    // The limit is tested before each read, so a poll can go past it by less than one chunk. What
    // is left waits in the descriptor for the next frame.
    while (!_readClosed && taken < kMaxReadPerPoll) {
        pollfd p{_readFd, POLLIN, 0};
        // A timeout of 0 only asks what is there now, which keeps the frame from waiting.
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && (p.revents & POLLNVAL)) {
            Log::Error("host pipe: the input is not open; no more messages come in");
            _readClosed = true;
            break;
        }
        // Hang-up and error also lead to the read: it first drains what the host sent before
        // closing, then reports the end or the error itself.
        if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
        const ssize_t n = ::read(_readFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            if (n < 0)
                Log::Error("host pipe: reading failed: ", std::strerror(errno));
            else
                Log::Info("host pipe: the host closed its side");
            _readClosed = true;
            break;
        }
        taken += static_cast<std::size_t>(n);
        _buffer.append(chunk, static_cast<std::size_t>(n));
        TakeLines(out);
    }
    // A last line without its "\n" still counts once the host has closed.
    if (_readClosed && !_buffer.empty()) {
        // TakeLines empties the buffer here, so later polls find nothing and the last line is
        // handed out once.
        _buffer += '\n';
        TakeLines(out);
    }
}

void LineJsonTransport::TakeLines(std::vector<HostMessage>& out) {
    std::size_t start = 0;
    for (;;) {
        // Bytes before _scanned were searched on an earlier read: a long line arriving in many
        // reads is searched once, not once per read.
        const std::size_t nl = _buffer.find('\n', std::max(start, _scanned));
        if (nl == std::string::npos) break;
        // Blank, broken and overlong lines count too, so a logged number is the line's place in
        // the stream.
        ++_lineNumber;
        if (_skipping) {
            // This newline ends a line whose beginning was already thrown away; its tail is
            // dropped undecoded and normal reading resumes.
            _skipping = false;
        } else {
            std::string line = _buffer.substr(start, nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) {
                HostMessage m;
                std::string error;
                if (DecodeMessage(line, m, error))
                    out.push_back(std::move(m));
                else
                    Log::Warning("host pipe: line ", _lineNumber, " skipped: ", error, " (",
                                 HostJson::Excerpt(line, 60), ")");
            }
        }
        start = nl + 1;
    }
    _buffer.erase(0, start);
    // The rest holds no newline. With "ab\ncd" in the buffer, "cd" stays, _scanned is 2, and the
    // next search begins at the first new byte.
    _scanned = _buffer.size();
    // Only an unfinished line is measured here; for a complete one the limit that DecodeMessage
    // hands to the parser applies.
    if (_buffer.size() > kMaxLineBytes) {
        if (!_skipping)
            Log::Warning("host pipe: line ", _lineNumber + 1, " is longer than ", kMaxLineBytes,
                         " bytes; skipped");
        // Dropping the bytes at once bounds the memory a line without an end can use, and the flag
        // keeps the warning to one per line. _scanned has to go back to 0 with the emptied buffer.
        _skipping = true;
        _buffer.clear();
        _scanned = 0;
    }
}

}  // namespace toyfront
