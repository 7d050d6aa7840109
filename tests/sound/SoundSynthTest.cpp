// The synthesized sounds: there for every kind, the same every time, audible but not clipping,
// short where they should be, and seamless where they loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/battle/SoundSynth.h"

using namespace engine;
using toyfront::SoundKind;
using toyfront::SoundSynth;

namespace {

// What one kind of sound is held to. The bounds are in seconds and inclusive, loop picks which
// end-of-clip check applies, and why is the text shown when a check on that kind fails.
struct Row {
    SoundKind kind;
    float minSeconds;
    float maxSeconds;
    bool loop;
    const char* why;
};
// Each kind that SoundSynth::Kinds() returns needs a row here; the first test stops at a kind
// without one.
const Row kRows[] = {
    {SoundKind::RifleShot, 0.2f, 1.f, false, "rifle: a crack with a short tail"},
    {SoundKind::MachineGunShot, 0.1f, 0.5f, false, "machine gun: short, it repeats fast"},
    {SoundKind::PistolShot, 0.1f, 0.6f, false, "pistol-like shooter"},
    {SoundKind::GrenadeLauncherShot, 0.2f, 0.8f, false, "grenade launcher thump"},
    {SoundKind::FlamethrowerShot, 0.5f, 2.f, false, "flamethrower hiss"},
    {SoundKind::RocketShot, 0.5f, 2.f, false, "rocket whoosh"},
    {SoundKind::ShotgunShot, 0.3f, 1.2f, false, "shotgun"},
    {SoundKind::MinigunShot, 0.3f, 1.2f, false, "minigun burr"},
    {SoundKind::TankCannonShot, 0.8f, 2.5f, false, "tank cannon"},
    {SoundKind::ArtilleryShot, 1.f, 3.f, false, "artillery boom"},
    {SoundKind::PlaneGunShot, 0.2f, 1.f, false, "plane gun burst"},
    {SoundKind::BombDrop, 0.8f, 2.f, false, "falling bomb"},
    {SoundKind::GroundExplosion, 1.f, 3.f, false, "explosion on the ground"},
    {SoundKind::AirExplosion, 0.8f, 3.f, false, "explosion in the air"},
    {SoundKind::TankEngineLoop, 0.5f, 4.f, true, "tank engine loop"},
    {SoundKind::PlaneEngineLoop, 0.5f, 4.f, true, "plane engine loop"},
    {SoundKind::UiTap, 0.02f, 0.2f, false, "interface tap: must be instant"},
    {SoundKind::UiButton, 0.05f, 0.4f, false, "button"},
    {SoundKind::GameStart, 0.3f, 2.f, false, "start sound"},
    {SoundKind::UnitSpawn, 0.2f, 1.f, false, "spawn sound"},
    {SoundKind::VictoryJingle, 1.f, 5.f, false, "victory jingle"},
    {SoundKind::DefeatJingle, 1.f, 5.f, false, "defeat jingle"},
    {SoundKind::MenuMusicLoop, 4.f, 20.f, true, "menu music: a few bars"},
    {SoundKind::BattleMusicLoop, 4.f, 20.f, true, "battle music: a few bars"},
};

// Searches the table from the top and returns a pointer into it, which stays valid because the
// table is static. A kind with no row gives null, so callers must check before reading it.
const Row* RowFor(SoundKind kind) {
    for (const Row& r : kRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Sign changes per second: a rough measure of how bright a sound is.
double CrossingRate(const AudioClip& c) {
    const auto& d = c.data();
    // Counts neighbouring samples on opposite sides of zero, with zero itself counted as positive,
    // so a run of silence adds no crossings of its own.
    int n = 0;
    for (std::size_t i = 1; i < d.size(); ++i)
        if ((d[i] >= 0.f) != (d[i - 1] >= 0.f)) ++n;
    // Dividing by the length in seconds makes clips of different lengths comparable. A steady 100
    // Hz tone changes sign twice per cycle, so it gives about 200.
    return n / static_cast<double>(c.length());
}

}  // namespace

TEST(SoundSynthTest, EveryKindIsDeterministicAudibleAndShapedForItsUse) {
    // Keyed by the whole sample data, so two kinds with identical samples collide, and the value
    // tells which kind came first.
    std::map<std::vector<float>, SoundKind> seen;
    for (SoundKind kind : SoundSynth::Kinds()) {
        const Row* r = RowFor(kind);
        // A failed ASSERT leaves the whole test, not just this kind, so the kinds after it go
        // unchecked; the EXPECT lines below let the loop carry on.
        ASSERT_NE(r, nullptr) << "no expectations written for " << SoundSynth::Name(kind);
        SCOPED_TRACE(r->why);
        // A new capture for each kind, opened before Make, so a message logged for an earlier
        // sound is not blamed on this one.
        LogCapture log;
        auto clip = SoundSynth::Make(kind);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(log.Contains("repaired")) << "made samples outside [-1, 1] or not finite";
        EXPECT_EQ(clip->name(), SoundSynth::Name(kind));
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), SoundSynth::kSampleRate);
        EXPECT_GE(clip->length(), r->minSeconds);
        EXPECT_LE(clip->length(), r->maxSeconds);

        auto again = SoundSynth::Make(kind);
        // The sizes must match before the memcmp below, which reads as many bytes from both clips.
        ASSERT_EQ(again->data().size(), clip->data().size());
        // Comparing bytes is stricter than comparing floats: 0 and -0 are equal as floats but
        // differ here.
        EXPECT_EQ(std::memcmp(again->data().data(), clip->data().data(), clip->data().size() * sizeof(float)),
                  0)
            << "same bytes on every call";

        const auto& d = clip->data();
        double sum = 0;
        float peak = 0.f, maxStep = 0.f;
        for (std::size_t i = 0; i < d.size(); ++i) {
            sum += static_cast<double>(d[i]) * d[i];
            peak = std::max(peak, std::fabs(d[i]));
            // The first sample has no predecessor, so steps start at the second. The largest step
            // is the yardstick for the loop seam further down.
            if (i) maxStep = std::max(maxStep, std::fabs(d[i] - d[i - 1]));
        }
        const double rms = std::sqrt(sum / static_cast<double>(d.size()));
        EXPECT_GE(peak, 0.3f) << "loud enough to hear";
        EXPECT_LE(peak, 0.95f) << "headroom left for the mix";
        // Peak alone would pass a single click. A clip at 0.3 for 1% of its samples and silent
        // otherwise reaches only sqrt(0.01 * 0.09) = 0.03, just at this limit.
        EXPECT_GE(rms, 0.03) << "more than a blip of sound";

        EXPECT_EQ(SoundSynth::IsLoop(kind), r->loop);
        if (r->loop) {
            // When a loop repeats, the last sample is followed by the first, so that jump is
            // judged like any other step in the clip.
            EXPECT_LE(std::fabs(d.back() - d.front()), maxStep) << "the seam jumps more than any step inside";
        } else {
            EXPECT_LT(std::fabs(d.front()), 1e-3f) << "starts from silence";
            // The last sample must be exactly zero, while the first only has to be within 0.001 of
            // it.
            EXPECT_EQ(d.back(), 0.f) << "ends in silence: no click when it stops";
        }

        // The map copies the samples, since the clip goes away at the end of this pass. If the key
        // is already there nothing is inserted, and the iterator points at the earlier kind.
        const auto [it, fresh] = seen.emplace(d, kind);
        EXPECT_TRUE(fresh) << "same sound as " << SoundSynth::Name(it->second);
    }
}

TEST(SoundSynthTest, BiggerThingsSoundDeeper) {
    struct Pair {
        SoundKind deeper;
        SoundKind brighter;
        const char* why;
    };
    // Only the order within a pair is checked, never an absolute rate, so a recipe can be retuned
    // as long as its pair keeps its order.
    const Pair pairs[] = {
        {SoundKind::TankCannonShot, SoundKind::RifleShot, "a cannon is deeper than a rifle"},
        {SoundKind::ArtilleryShot, SoundKind::PistolShot, "artillery is deeper than a pistol"},
        {SoundKind::GroundExplosion, SoundKind::AirExplosion, "a ground blast is duller than one aloft"},
        {SoundKind::TankEngineLoop, SoundKind::PlaneEngineLoop, "a tank rumbles below a propeller"},
        {SoundKind::GroundExplosion, SoundKind::UiTap, "an explosion is deeper than a tap"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.why);
        EXPECT_LT(CrossingRate(*SoundSynth::Make(p.deeper)), CrossingRate(*SoundSynth::Make(p.brighter)));
    }
}

TEST(SoundSynthTest, MakingSoundsLeavesTheGameRandomStreamAlone) {
    Runtime rt;
    Random::InitState(42);
    // The first number after seeding with 42. Seeding again rewinds the stream, so the draw after
    // the two Make calls gives this number only if neither call took one or reseeded.
    const std::uint32_t expected = Random::NextUInt();
    Random::InitState(42);
    (void)SoundSynth::Make(SoundKind::GroundExplosion);
    (void)SoundSynth::Make(SoundKind::TankEngineLoop);
    EXPECT_EQ(Random::NextUInt(), expected);
}

TEST(SoundSynthTest, NamesRoundTripAndUnknownKindsAreRefused) {
    for (SoundKind kind : SoundSynth::Kinds()) {
        ASSERT_FALSE(SoundSynth::Name(kind).empty());
        EXPECT_EQ(SoundSynth::Parse(SoundSynth::Name(kind)), kind);
    }
    EXPECT_EQ(SoundSynth::Parse("NoSuchSound"), std::nullopt);
    EXPECT_EQ(SoundSynth::Parse(""), std::nullopt);
    // A number that matches no kind. Make answers with null and a log line holding the number,
    // while Name and IsLoop fall back to an empty name and false.
    const auto bogus = static_cast<SoundKind>(999);
    LogCapture log;
    EXPECT_EQ(SoundSynth::Make(bogus), nullptr);
    EXPECT_TRUE(log.Contains("999"));
    EXPECT_TRUE(SoundSynth::Name(bogus).empty());
    EXPECT_FALSE(SoundSynth::IsLoop(bogus));
}

TEST(SoundSynthTest, RegisterAllPutsClipsAtTheGamesPaths) {
    Runtime rt;
    const std::vector<SoundSynth::Entry> table{
        {SoundKind::UiButton, "Sounds/Button"},
        {SoundKind::UiTap, "Sounds/Tap"},
        {SoundKind::UiButton, "Sounds/ButtonAgain"},  // one kind under two names
        {SoundKind::UiTap, "Sounds/Button"},          // a path listed twice: the first stays
        {SoundKind::UnitSpawn, ""},                   // no path
        {static_cast<SoundKind>(999), "Sounds/Bogus"},
    };
    LogCapture log;
    // Of six entries, three are refused: the repeated path, the one without a path and the unknown
    // kind. Button, Tap and ButtonAgain remain, so the count is of paths, not of distinct sounds.
    EXPECT_EQ(SoundSynth::RegisterAll(table), 3);
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_TRUE(log.Contains("empty resource path"));
    AudioClip* button = Resources::Load<AudioClip>("Sounds/Button");
    ASSERT_NE(button, nullptr);
    // The clip carries the name of its kind, not of its path. UiButton here also shows that the
    // later UiTap entry for the same path did not replace it.
    EXPECT_EQ(button->name(), "UiButton");
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Tap")->name(), "UiTap");
    // Compares pointers, so an equal but separate clip would fail.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/ButtonAgain"), button) << "made once, shared";
    EXPECT_FALSE(Resources::Has<AudioClip>("Sounds/Bogus"));
}

// The exact bytes of every sound, pinned: a change to a recipe or to a building block it uses
// (filters, oscillators, the noise generator) shows here, so a sound never changes by accident.
// FNV-1a over the samples as stored.
TEST(SoundSynthTest, EverySoundKeepsItsBytes) {
    struct Pin {
        SoundKind kind;
        std::uint64_t digest;
    };
    // A sound changed on purpose needs its new digest here; a new kind needs a row here as well as
    // in kRows.
    const Pin pins[] = {
        {SoundKind::RifleShot, 0x7c87ad487eaf41e9ULL},
        {SoundKind::MachineGunShot, 0x9e4e2c4ab41a6fd3ULL},
        {SoundKind::PistolShot, 0x430f26bb2803f7b2ULL},
        {SoundKind::GrenadeLauncherShot, 0x279806bb02ce54aeULL},
        {SoundKind::FlamethrowerShot, 0xf2540e18e90af9a1ULL},
        {SoundKind::RocketShot, 0x45643da92b4f09e7ULL},
        {SoundKind::ShotgunShot, 0x791c27233c0116d0ULL},
        {SoundKind::MinigunShot, 0x76f37d09231f4d12ULL},
        {SoundKind::TankCannonShot, 0x3e67ce2150c99364ULL},
        {SoundKind::ArtilleryShot, 0x2f67e574bf013cf8ULL},
        {SoundKind::PlaneGunShot, 0x20b4e2f29de183fbULL},
        {SoundKind::BombDrop, 0x6f073464e99954bbULL},
        {SoundKind::GroundExplosion, 0x8a4489682328ff94ULL},
        {SoundKind::AirExplosion, 0x98a078dab3ae2673ULL},
        {SoundKind::TankEngineLoop, 0xce43c54639f50477ULL},
        {SoundKind::PlaneEngineLoop, 0x05e2d65f541ff407ULL},
        {SoundKind::UiTap, 0xbab5a3af7669e8f4ULL},
        {SoundKind::UiButton, 0xbc732e3b7515f630ULL},
        {SoundKind::GameStart, 0x8cdf54d50553779aULL},
        {SoundKind::UnitSpawn, 0xda493e7a094655b9ULL},
        {SoundKind::VictoryJingle, 0xfe9190baf1e1cd55ULL},
        {SoundKind::DefeatJingle, 0x250e66026c86c199ULL},
        {SoundKind::MenuMusicLoop, 0x91aecdf3d4c153f4ULL},
        {SoundKind::BattleMusicLoop, 0x20959f4a37bcfe7dULL},
    };
    auto digest = [](const std::vector<float>& d) {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        const auto* p = reinterpret_cast<const unsigned char*>(d.data());
        // Each byte is mixed in before the multiply, so the order of bytes matters as well as
        // their values. The product wraps at 64 bits, which is well defined for unsigned numbers.
        for (std::size_t i = 0; i < d.size() * sizeof(float); ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
        return h;
    };
    // Without this a newly added kind would go unpinned unnoticed, because the loop below visits
    // only the kinds in the table.
    ASSERT_EQ(std::size(pins), SoundSynth::Kinds().size()) << "every kind is pinned";
    for (const Pin& p : pins) {
        SCOPED_TRACE(std::string(SoundSynth::Name(p.kind)));
        EXPECT_EQ(digest(SoundSynth::Make(p.kind)->data()), p.digest);
    }
}
