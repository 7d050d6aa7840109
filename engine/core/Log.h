#pragma once
// Engine-wide log with levels. Lines go to stderr and to any attached sinks (tests attach one to
// capture what was logged). Diagnostic lines carry no behaviour: nothing may depend on them.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Lines below this level are dropped. Default: Info.
    static LogLevel level();
    static void setLevel(LogLevel level);
    // Whether lines also go to stderr (default yes).
    static void setEchoToStderr(bool echo);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Write(LogLevel level, std::string_view line);

    template <class... A>
    static void Debug(A&&... parts) {
        Emit(LogLevel::Debug, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Info(A&&... parts) {
        Emit(LogLevel::Info, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Warning(A&&... parts) {
        Emit(LogLevel::Warning, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Error(A&&... parts) {
        Emit(LogLevel::Error, std::forward<A>(parts)...);
    }

private:
    template <class... A>
    static void Emit(LogLevel lvl, A&&... parts) {
        if (lvl < level()) return;
        std::ostringstream out;
        (out << ... << parts);
        Write(lvl, out.str());
    }
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::pair<LogLevel, std::string>>& lines() const { return _lines; }
    bool Contains(std::string_view needle) const;

private:
    int _id;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

}  // namespace engine
