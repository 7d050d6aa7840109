/*
 * Filters lines by level, prints those that pass to stderr and hands them to the attached sinks.
 * Threshold, echo flag, sinks and the id counter live in one function-local state shared by all
 * callers. A LogCapture is a sink whose attachment lasts as long as the object.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}
const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

LogLevel Log::level() {
    return State().level;
}
void Log::setLevel(LogLevel level) {
    State().level = level;
}
void Log::setEchoToStderr(bool echo) {
    State().echo = echo;
}

int Log::AddSink(Sink sink) {
    // Ids only count up, so a stale id cannot remove a sink attached later.
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}
void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (level < s.level) return;
    // A string_view need not end in a null byte, so its length goes in as the precision.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

LogCapture::LogCapture() {
    _id = Log::AddSink(
        [this](LogLevel lvl, std::string_view line) { _lines.emplace_back(lvl, std::string(line)); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(_id);
}
bool LogCapture::Contains(std::string_view needle) const {
    for (auto& [lvl, line] : _lines)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
