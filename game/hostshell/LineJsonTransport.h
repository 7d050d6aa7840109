#pragma once
// The host-shell wire as lines of JSON over a pair of file descriptors: standard input/output
// (--host pipe) or a Unix-domain stream socket (--host pipe:PATH), so that an outside process — an
// Android shell's bridge, a test harness in any language — can play the host. docs/host-protocol.md
// is the reference; in short, one JSON object per line, UTF-8, "\n"-terminated:
//   game → host   {"call":"TestADShowVideo","parameter":"Brawns"}
//   host → game   {"method":"callMsg","argument":"1"}            ("object" optional)
//
// Reading never blocks the frame: Poll takes what has arrived (up to kMaxReadPerPoll bytes) and
// hands out every complete line. A line that is no JSON object, lacks "method", has a member of
// the wrong type or is longer than kMaxLineBytes is logged and skipped; members with other names
// are ignored. Writing blocks until the line is written; once the other side has gone, calls are
// logged and dropped (SIGPIPE is ignored from the first transport on, so a closed pipe is an
// error code, not the end of the process).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/hostshell/HostTransport.h"

namespace toyfront {

class LineJsonTransport final : public HostTransport {
public:
    static constexpr std::size_t kMaxLineBytes = (2u << 20) + 4096;
    static constexpr std::size_t kMaxReadPerPoll = 4u << 20;

    // Reads readFd and writes writeFd; closes them on destruction when ownsFds. A negative
    // descriptor is a side that is closed from the start.
    LineJsonTransport(int readFd, int writeFd, bool ownsFds);
    ~LineJsonTransport() override;
    LineJsonTransport(const LineJsonTransport&) = delete;
    LineJsonTransport& operator=(const LineJsonTransport&) = delete;

    // Standard input and output (through copies of the two descriptors).
    static std::unique_ptr<LineJsonTransport> Stdio();
    // Connects to a listening Unix-domain stream socket; null with error when that fails.
    static std::unique_ptr<LineJsonTransport> ConnectUnix(const std::string& path, std::string& error);

    void Call(const std::string& operation, const std::string& parameter) override;
    void Poll(std::vector<HostMessage>& out) override;
    const char* kind() const override { return "pipe"; }

    // The line for one call, without the "\n".
    static std::string EncodeCall(const std::string& operation, const std::string& parameter);
    // One received line as a message; false with the reason when it is not one.
    static bool DecodeMessage(const std::string& line, HostMessage& out, std::string& error);

    bool readClosed() const { return _readClosed; }
    bool writeClosed() const { return _writeClosed; }

private:
    void TakeLines(std::vector<HostMessage>& out);

    int _readFd;
    int _writeFd;
    bool _ownsFds;
    bool _readClosed;
    bool _writeClosed;
    bool _skipping = false;  // inside a line that was too long, until its "\n"
    std::string _buffer;
    std::size_t _scanned = 0;  // bytes of _buffer already searched for "\n"
    long long _lineNumber = 0;
};

}  // namespace toyfront
