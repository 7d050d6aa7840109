#pragma once
// A recorded battle: what it was fought with (content, seed, choice, the profile as it stood, the
// clocks at the battle's first step) and every command that changed it, by step, and the result
// the battle came to. Enough to fight the same battle again anywhere, step for step. The text
// form is documented in docs/replay-format.md; Read checks every field of outside text and never
// throws.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toyfront {

enum class ReplayCommandKind {
    Place,        // one unit of type `unit` at `position` for the team whose zone is open
    Remove,       // the unit the `placed`-th Place made
    AutoPlace,    // team `team` filled as the computer fills its army, from side `unit`
    Start,        // the battle starts (campaign)
    SandboxStep,  // the open placement zone is confirmed (sandbox; the last one starts it)
    TimeScale,    // game time runs at `value` from this step on (0: paused)
};

struct ReplayCommand {
    long long step = 0;  // the step it applies before (1 is the first step after the scene built)
    ReplayCommandKind kind = ReplayCommandKind::Start;
    int team = 0;
    int unit = 0;
    int placed = 0;
    std::array<float, 3> position{};
    float value = 1.f;
    bool operator==(const ReplayCommand&) const = default;
};

// One key of the profile store as it stood when the battle began.
struct ReplayProfileValue {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    bool operator==(const ReplayProfileValue&) const = default;
};

struct ReplayFile {
    static constexpr int kVersion = 1;
    static constexpr const char* kFormat = "toyfront-replay";
    // Bounds of what Read accepts (a real battle stays far inside them).
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxCommands = 200000;
    static constexpr std::size_t kMaxProfileValues = 20000;
    static constexpr std::size_t kMaxStringBytes = 1u << 16;
    static constexpr long long kMaxSteps = 100000000;  // over 23 days of 20 ms steps

    int version = kVersion;
    std::string content;     // ContentDigest of the content it was fought with
    std::uint64_t seed = 0;  // the seed the battle asked for, 0 when it went on the game's stream
    // Both random streams as they stood when the battle scene was built.
    std::array<std::uint32_t, 8> random{};
    bool sandbox = false;
    int side = 0, enemy = 1, mission = 0;
    int location = 0, battlefield = 0, timeOfDay = -1;
    bool computerPlacesArmy = false;  // team 0 of a campaign battle was spawned for the player
    int stepMs = 20;
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    long long frame = 0;
    std::vector<ReplayProfileValue> profile;
    std::vector<ReplayCommand> commands;  // in step order
    long long endStep = 0;                // the step the result was taken at
    // The result as the battle's outcome writes it (BattleOutcome::ToJson); empty when the battle
    // was left before a decision.
    std::string result;

    bool operator==(const ReplayFile&) const = default;

    // The text form (JSON, one document).
    std::string Write() const;
    // False with a one-line error naming the field; out is then left unspecified.
    static bool Read(std::string_view text, ReplayFile& out, std::string& error);
    // Reads a file: the same, the error starting with the path.
    static bool ReadFile(const std::string& path, ReplayFile& out, std::string& error);
    // Writes atomically (a temporary beside it, then renamed); false with the reason.
    bool WriteFile(const std::string& path, std::string& error) const;

    static const char* KindName(ReplayCommandKind kind);
};

}  // namespace toyfront
