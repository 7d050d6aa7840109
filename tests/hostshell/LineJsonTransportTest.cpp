// The line-based JSON transport: the line format both ways, lines cut anywhere by the wire, bad
// lines, and a host that goes away; then the whole bridge driven over a socket pair.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/LineJsonTransport.h"

namespace toyfront::test {
namespace {

// The game's end of a socket pair in a transport, the host's end as a raw descriptor.
struct Wire {
    // A stream socket carries both directions, so one descriptor serves the transport for reading
    // and for writing. The checks here are EXPECT because gtest's fatal ASSERT forms return from
    // the function, which a constructor does not allow.
    Wire() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        transport = std::make_unique<LineJsonTransport>(fds[0], fds[0], true);
        hostFd = fds[1];
    }
    // Closes the host's end alone; the other descriptor was handed to the transport. A test that
    // has already closed hostFd sets it to -1, so that a number the system may have reused is not
    // closed a second time.
    ~Wire() {
        if (hostFd >= 0) ::close(hostFd);
    }
    // Expects one write to take the whole text. The socket blocks when its buffer is full, so a
    // text larger than the buffer needs somebody polling at the same time.
    void HostWrites(const std::string& bytes) const {
        ASSERT_EQ(::write(hostFd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Exactly the next lines lines the game wrote.
    std::string HostReads(int lines = 1) const {
        // Reads byte by byte so that nothing beyond the last wanted line break is taken; a later
        // call finds the rest still in the socket. It blocks until the lines arrive and ends
        // early, with what it has, when the wire closes or a read fails.
        std::string got;
        char c;
        while (lines > 0 && ::read(hostFd, &c, 1) == 1) {
            got += c;
            if (c == '\n') --lines;
        }
        return got;
    }
    std::vector<HostMessage> Poll() const {
        // A fresh list for each poll, so the result holds what this poll delivered and nothing
        // from earlier ones.
        std::vector<HostMessage> out;
        transport->Poll(out);
        return out;
    }
    std::unique_ptr<LineJsonTransport> transport;
    int hostFd = -1;
};

TEST(LineJsonTransportTest, CallsGoOutAsOneJsonLineEach) {
    struct Row {
        std::string operation, parameter, line;
        const char* why;
    } rows[] = {
        {"TestADShowVideo", "Brawns", R"({"call":"TestADShowVideo","parameter":"Brawns"})", "plain"},
        {"ADShowAlert", "体力+10 \"ok\"\n", R"({"call":"ADShowAlert","parameter":"体力+10 \"ok\"\n"})",
         "UTF-8 kept, quotes and line breaks escaped"},
        {"ADShowAlert", "bad \xff byte", "{\"call\":\"ADShowAlert\",\"parameter\":\"bad \xEF\xBF\xBD byte\"}",
         "a byte that is no UTF-8 is replaced, not thrown on"},
    };
    // EncodeCall gives the bare record; the line break that ends it on the wire is added by Call,
    // as the socket check below shows. The replacement for the stray byte, EF BF BD, is U+FFFD in
    // UTF-8.
    for (const Row& r : rows)
        EXPECT_EQ(LineJsonTransport::EncodeCall(r.operation, r.parameter), r.line) << r.why;

    Wire w;
    w.transport->Call("onReady", "");
    w.transport->Call("ADShowNative", "101");
    EXPECT_EQ(
        w.HostReads(2),
        "{\"call\":\"onReady\",\"parameter\":\"\"}\n{\"call\":\"ADShowNative\",\"parameter\":\"101\"}\n");
}

// The wanted messages list object, method and argument in that order. A missing object, a missing
// argument and a null argument all come out as empty strings, whereas a method that is missing,
// empty or not text makes the line fail.
TEST(LineJsonTransportTest, DecodingOneLine) {
    struct Row {
        std::string line;
        bool ok;
        HostMessage want;
        const char* why;
    } rows[] = {
        {R"({"method":"callMsg","argument":"1"})", true, {"", "callMsg", "1"}, "plain"},
        {R"({"method":"hideNavite"})", true, {"", "hideNavite", ""}, "no argument"},
        {R"({"method":"callMsg","argument":null})", true, {"", "callMsg", ""}, "null argument"},
        {R"({"object":"ClientIdeMessage","method":"callMsg","argument":"x","id":7})",
         true,
         {"ClientIdeMessage", "callMsg", "x"},
         "object given, unknown member ignored"},
        {R"({"method":"callChannel","argument":"{\"safeSize\":3}"})",
         true,
         {"", "callChannel", R"({"safeSize":3})"},
         "a record travels as a string"},
        {R"({"argument":"1"})", false, {}, "no method"},
        {R"({"method":""})", false, {}, "empty method"},
        {R"({"method":5})", false, {}, "method as a number"},
        {R"({"method":"callChannel","argument":{"safeSize":3}})",
         false,
         {},
         "record as an object, not a string"},
        {R"(["callMsg","1"])", false, {}, "an array"},
        {R"({"method":"callMsg")", false, {}, "cut short"},
        {R"({"method":"callMsg","argument":[[[]]]})", false, {}, "nested too deep"},
        {"callMsg 1", false, {}, "not JSON"},
    };
    for (const Row& r : rows) {
        // New for each row, so that neither an error text nor a field of the previous line can
        // satisfy the checks.
        HostMessage m;
        std::string error;
        EXPECT_EQ(LineJsonTransport::DecodeMessage(r.line, m, error), r.ok) << r.why << ": " << error;
        if (r.ok)
            EXPECT_EQ(m, r.want) << r.why;
        else
            EXPECT_FALSE(error.empty()) << r.why;
    }
}

TEST(LineJsonTransportTest, LinesCutAnywhereByTheWireArriveWhole) {
    Wire w;
    const std::string two =
        "{\"method\":\"callMsg\",\"argument\":\"一\"}\r\n\n{\"method\":\"callFail\",\"argument\":\"x\"}\n";
    // Split inside the multi-byte character, inside a key and at the line end.
    w.HostWrites(two.substr(0, 31));
    // The first 31 bytes end at the colon after "argument". No line end has come yet, so the
    // transport must keep them and report nothing.
    EXPECT_TRUE(w.Poll().empty());
    w.HostWrites(two.substr(31, 10));
    std::vector<HostMessage> got = w.Poll();
    // The ten bytes before this completed the first record with its CR LF, added the blank line
    // and opened the second record with its brace. This rest begins at the key "method". The
    // results are gathered over both polls, so the check does not depend on which poll yields
    // which message.
    w.HostWrites(two.substr(41));
    for (HostMessage& m : w.Poll()) got.push_back(m);
    EXPECT_EQ(got, (std::vector<HostMessage>{{"", "callMsg", "一"}, {"", "callFail", "x"}}))
        << "CRLF accepted, blank lines skipped";
}

TEST(LineJsonTransportTest, BadLinesAreSkippedAndTheNextOnesStillCount) {
    Wire w;
    engine::LogCapture log;
    // The x characters alone reach the limit, and the text in front of them pushes the line over
    // it.
    std::string flood =
        "{\"method\":\"callMsg\",\"argument\":\"" + std::string(LineJsonTransport::kMaxLineBytes, 'x');
    w.HostWrites("not json\n{\"method\":7}\n");
    EXPECT_TRUE(w.Poll().empty());
    // An over-long line, written in pieces, is dropped up to its end; the line after it counts.
    std::thread writer(
        [&] { w.HostWrites(flood + "\"}\n{\"method\":\"callFail\",\"argument\":\"after\"}\n"); });
    std::vector<HostMessage> got;
    // Polls while the writer is still writing, which drains the socket and lets its blocking write
    // go on; writing from this thread could stall for good once the buffer was full. The loop
    // gives up after 20000 tries, with a pause of at least 1 ms after each empty one.
    for (int i = 0; i < 20000 && got.empty(); ++i) {
        for (HostMessage& m : w.Poll()) got.push_back(m);
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread uses w and flood by reference and must be joined before they go; destroying a
    // std::thread that is still joinable ends the program.
    writer.join();
    EXPECT_EQ(got, (std::vector<HostMessage>{{"", "callFail", "after"}}));
    EXPECT_TRUE(log.Contains("line 1 skipped"));
    EXPECT_TRUE(log.Contains("line 2 skipped"));
    EXPECT_TRUE(log.Contains("line 3")) << "the long line is named, whether cut off early or read whole";
}

TEST(LineJsonTransportTest, AHostThatGoesAwayEndsTheWireQuietly) {
    Wire w;
    w.HostWrites("{\"method\":\"callMsg\",\"argument\":\"last\"}");  // no line end before closing
    ::close(w.hostFd);
    w.hostFd = -1;
    engine::LogCapture log;
    // The end of the stream counts as the end of the last line, so a complete record without a
    // line break is still delivered.
    EXPECT_EQ(w.Poll(), (std::vector<HostMessage>{{"", "callMsg", "last"}}));
    EXPECT_TRUE(w.transport->readClosed());
    // Polling goes on after the host has left, so a closed wire must keep giving an empty result.
    EXPECT_TRUE(w.Poll().empty());
    w.transport->Call("ADShowNative", "101");  // a closed socket: an error code, never SIGPIPE
    w.transport->Call("ADShowNative", "102");
    // Reading and writing are tracked apart: the end of input was seen by the poll, the closed
    // write side shows after the calls above.
    EXPECT_TRUE(w.transport->writeClosed());
    EXPECT_TRUE(log.Contains("writing failed"));
}

TEST(LineJsonTransportTest, AnOutsideHostDrivesTheGameThroughTheBridge) {
    engine::Runtime rt;
    Wire w;
    // Moves the transport into the bridge and leaves w.transport null. From here on Wire plays the
    // host's end alone, and its Poll must not be used.
    HostBridge::Of(rt).setTransport(std::move(w.transport));
    ClientIdeMessage::Create();
    EXPECT_EQ(w.HostReads(), "{\"call\":\"onReady\",\"parameter\":\"\"}\n");

    std::vector<bool> videos;
    std::vector<int> insets;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                             VideoCallback([&](bool ok) { videos.push_back(ok); }));
    ClientIdeSystem::Control("onChannelInfo",
                             ChannelCallback([&](const ChannelObj& c) { insets.push_back(c.safeSize()); }));
    // Both requests are read off before the host answers, which also proves their order on the
    // wire.
    EXPECT_EQ(w.HostReads(2),
              "{\"call\":\"TestADShowVideo\",\"parameter\":\"Coins\"}\n{\"call\":\"onChannelInfo\","
              "\"parameter\":\"\"}\n");
    // The four lines test the routing: the record reaches the listener as a string with its quotes
    // escaped, the empty callMsg leaves the video waiting, the message for another object is
    // dropped, and the last line answers the video.
    w.HostWrites(
        "{\"method\":\"callChannel\",\"argument\":\"{\\\"safeSize\\\":36}\"}\n"
        "{\"method\":\"callMsg\",\"argument\":\"\"}\n"
        "{\"object\":\"Elsewhere\",\"method\":\"callMsg\",\"argument\":\"1\"}\n"
        "{\"method\":\"callMsg\",\"argument\":\"1\"}\n");
    // One frame has to deliver all the lines. Had the empty message or the one for Elsewhere
    // answered the video, the list below would differ from a single true.
    rt.RunFrames(1);
    EXPECT_EQ(insets, std::vector<int>{36});
    EXPECT_EQ(videos, std::vector<bool>{true});
}

}  // namespace
}  // namespace toyfront::test
