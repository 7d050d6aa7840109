#pragma once
// What the crash children write and what the parent expects to find after killing them.
// engine_store_crash_child saves a made-up store in a loop: iteration n leaves: "iter" = n, int/float/string
// keys all carrying n, and the "d*" keys only when n is even (they are deleted on odd iterations). Every 13th
// iteration starts with DeleteAll, so that path is killed too. Iteration 0 is the empty store.
// reliability_settlement_child settles battles on a game profile through the game's own end of
// battle: battle n leaves n battles counted, each wholly (its counter, its coins, the earned-coin
// counter and the side's win count).
#include <cstdint>
#include <string>

#include "engine/store/SettingsStore.h"

namespace engine::crashtest {

// kReady: the store is open and holds `iteration` saves (or settled battles); kSaveBegin and
// kSaveEnd bracket save (battle) `iteration`; kTerms: what one battle pays, `iteration` coins
// for a win and `value` for a loss, sent before the store is opened.
enum Kind : std::uint32_t { kReady = 1, kSaveBegin = 2, kSaveEnd = 3, kFailed = 4, kTerms = 5 };
// Written with one write() each: smaller than PIPE_BUF, so never torn.
struct Message {
    std::uint32_t kind;
    std::uint32_t iteration;
    std::uint32_t value = 0;
};

constexpr int kTypedKeys = 40;  // each of int, float and string
constexpr int kDeletedKeys = 10;
constexpr int kDeleteAllEvery = 13;

inline std::string Payload(int iteration, int j) {
    std::string s = "iteration " + std::to_string(iteration) + " key " + std::to_string(j) + " ";
    // Lengths vary so that a save rewrites several pages.
    s.append(static_cast<size_t>(100 + 25 * j), static_cast<char>('a' + (iteration + j) % 26));
    return s;
}

inline void ApplyIteration(SettingsStore& store, int n) {
    if (n % kDeleteAllEvery == 0) store.DeleteAll();
    store.SetInt("iter", n);
    for (int j = 0; j < kTypedKeys; ++j) {
        store.SetInt("i" + std::to_string(j), n);
        store.SetFloat("f" + std::to_string(j), static_cast<float>(n) + 0.5f);
        store.SetString("s" + std::to_string(j), Payload(n, j));
    }
    for (int j = 0; j < kDeletedKeys; ++j) {
        std::string key = "d" + std::to_string(j);
        if (n % 2 == 0)
            store.SetString(key, Payload(n, j));
        else
            store.DeleteKey(key);
    }
}

// Reads the iteration the store holds into n. Returns "" when every key agrees on it,
// otherwise what disagrees.
inline std::string CheckState(const SettingsStore& store, int& n) {
    n = store.GetInt("iter", 0);
    const size_t keys = store.Keys().size();
    if (!store.HasKey("iter"))
        return keys == 0 ? "" : "no \"iter\" key but " + std::to_string(keys) + " other keys";
    const size_t expectedKeys = 1 + 3 * kTypedKeys + (n % 2 == 0 ? kDeletedKeys : 0);
    if (keys != expectedKeys)
        return "iteration " + std::to_string(n) + " should leave " + std::to_string(expectedKeys) +
               " keys, found " + std::to_string(keys);
    for (int j = 0; j < kTypedKeys; ++j) {
        std::string J = std::to_string(j);
        if (int v = store.GetInt("i" + J, -1); v != n)
            return "i" + J + " = " + std::to_string(v) + ", iter = " + std::to_string(n);
        if (float v = store.GetFloat("f" + J, -1.f); v != static_cast<float>(n) + 0.5f)
            return "f" + J + " = " + std::to_string(v) + ", iter = " + std::to_string(n);
        if (store.GetString("s" + J) != Payload(n, j))
            return "s" + J + " = \"" + store.GetString("s" + J) + "\", iter = " + std::to_string(n);
    }
    for (int j = 0; j < kDeletedKeys && n % 2 == 0; ++j) {
        std::string key = "d" + std::to_string(j);
        if (store.GetString(key) != Payload(n, j))
            return key + " = \"" + store.GetString(key) + "\", iter = " + std::to_string(n);
    }
    return "";
}

}  // namespace engine::crashtest
