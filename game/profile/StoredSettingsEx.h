#pragma once
// Typed access to the settings store for the reward plug-ins: a getter of a missing key stores
// its default first (so the store always shows what the game assumed), and every write goes to
// disk at once, so a collected reward is never lost to a crash. Not for per-frame writes: each
// one is a disk transaction.
#include <string>
#include <string_view>

#include "game/profile/DateTimeText.h"

namespace toyfront {

class StoredSettingsEx {
public:
    static int GetInt(std::string_view _name, int _defaultValue);
    static void SetInt(std::string_view _name, int _value);
    static float GetFloat(std::string_view _name, float _defaultValue);
    static void SetFloat(std::string_view _name, float _value);
    static std::string GetString(std::string_view _name, std::string_view _defaultValue);
    static void SetString(std::string_view _name, std::string_view _value);
    // Stored as int 1 or 0; any other stored number reads as false.
    static bool GetBool(std::string_view _name, bool _defaultValue);
    static void SetBool(std::string_view _name, bool _value);
    // Stored as DateTimeText's form, so whole seconds survive. A stored text that does not read
    // as a date-time (hand-edited, or left by an old build) is replaced by the default, with a
    // log line, and the default is returned.
    static DateTime GetDateTime(std::string_view _name, DateTime _defaultValue);
    static void SetDateTime(std::string_view _name, DateTime _value);

    // Holds back the disk writes of every StoredSettingsEx write while it lives, then makes them
    // in one transaction, so values that belong together (a collected day and its date) are on
    // disk wholly or not at all. Nests.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The store key of a setting name: "{0}" with the name in its place, so the name itself.
    static std::string Key(std::string_view _name);

private:
    static void Flush();
    static inline int _batchDepth = 0;
    static inline bool _flushHeld = false;
};

}  // namespace toyfront
