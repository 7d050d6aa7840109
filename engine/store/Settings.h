#pragma once
// The settings the game reads and writes: a static facade over the current SettingsStore.
//
//   auto store = SettingsStore::OpenFile(dataDir);   // at start-up; dataDir from --data-dir
//   Settings::Use(store.get());                      // or DefaultDataDir()
//   Settings::SetInt("music", 1);                    // memory only
//   Settings::Save();                                // one transaction on disk
//
// Sets change memory only; Save() writes every change since the last save in one transaction
// and is what the application quit hook calls. Reading a key stored with another type yields
// the default. Until a store is given with Use(), and after the one in use is destroyed, calls
// go to a built-in store in memory, so nothing ever dereferences a missing store.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class Settings {
public:
    // The store the facade forwards to; not owned, and it must stay alive while in use (its
    // destructor detaches it). nullptr returns to the built-in store in memory.
    static void Use(SettingsStore* store);
    static SettingsStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the changes to disk; false (with a log line) when that failed, the changes are
    // then kept for the next call. Called by the application quit hook.
    static bool Save();

private:
    friend class SettingsStore;
    static void Forget(const SettingsStore* store);
    static SettingsStore* _current;
};

}  // namespace engine
