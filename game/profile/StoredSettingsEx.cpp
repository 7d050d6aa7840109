/*
 * Puts typed reads and writes on top of the engine's settings store. A getter whose key is absent
 * writes the default through its matching setter before reading, so a read can also cause a save.
 * The setters change the store and then reach Flush, which saves at once or, while a Batch lives,
 * notes that a save is due; booleans and dates travel as ints and strings.
 */
#include "game/profile/StoredSettingsEx.h"

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace toyfront {

namespace {
constexpr std::string_view kKeyFormat = "{0}";
}

using engine::Settings;

std::string StoredSettingsEx::Key(std::string_view _name) {
    std::string key(kKeyFormat);
    const auto at = key.find("{0}");
    if (at != std::string::npos) key.replace(at, 3, _name);
    return key;
}

void StoredSettingsEx::Flush() {
    // The setter has already changed the store, so just the save waits for the outermost Batch to
    // end.
    if (_batchDepth > 0) {
        _flushHeld = true;
        return;
    }
    // A failed save keeps the change in memory for the next one and logs why; nothing to add.
    Settings::Save();
}

StoredSettingsEx::Batch::Batch() {
    ++_batchDepth;
}
StoredSettingsEx::Batch::~Batch() {
    // With two nested batches the depth goes 2, 1, 0 and the save comes at 0; a batch that saw no
    // write saves nothing.
    if (--_batchDepth > 0 || !_flushHeld) return;
    _flushHeld = false;
    Settings::Save();
}

int StoredSettingsEx::GetInt(std::string_view _name, int _defaultValue) {
    const std::string key = Key(_name);
    if (!Settings::HasKey(key)) SetInt(_name, _defaultValue);
    return Settings::GetInt(key, _defaultValue);
}
void StoredSettingsEx::SetInt(std::string_view _name, int _value) {
    Settings::SetInt(Key(_name), _value);
    Flush();
}

float StoredSettingsEx::GetFloat(std::string_view _name, float _defaultValue) {
    const std::string key = Key(_name);
    if (!Settings::HasKey(key)) SetFloat(_name, _defaultValue);
    return Settings::GetFloat(key, _defaultValue);
}
void StoredSettingsEx::SetFloat(std::string_view _name, float _value) {
    Settings::SetFloat(Key(_name), _value);
    Flush();
}

std::string StoredSettingsEx::GetString(std::string_view _name, std::string_view _defaultValue) {
    const std::string key = Key(_name);
    if (!Settings::HasKey(key)) SetString(_name, _defaultValue);
    return Settings::GetString(key, _defaultValue);
}
void StoredSettingsEx::SetString(std::string_view _name, std::string_view _value) {
    Settings::SetString(Key(_name), _value);
    Flush();
}

bool StoredSettingsEx::GetBool(std::string_view _name, bool _defaultValue) {
    const std::string key = Key(_name);
    if (!Settings::HasKey(key)) SetBool(_name, _defaultValue);
    return Settings::GetInt(key, _defaultValue ? 1 : 0) == 1;
}
void StoredSettingsEx::SetBool(std::string_view _name, bool _value) {
    SetInt(_name, _value ? 1 : 0);
}

DateTime StoredSettingsEx::GetDateTime(std::string_view _name, DateTime _defaultValue) {
    const std::string text = GetString(_name, DateTimeText::Format(_defaultValue));
    if (auto parsed = DateTimeText::Parse(text)) return *parsed;
    engine::Log::Warning("stored date \"", text, "\" under \"", Key(_name), "\" is not a date-time; using ",
                         DateTimeText::Format(_defaultValue));
    SetDateTime(_name, _defaultValue);
    // Floored to match what the text just stored can hold: a default of 12:00:05.7 comes back as
    // 12:00:05 now and on later reads.
    return std::chrono::floor<std::chrono::seconds>(_defaultValue);
}
void StoredSettingsEx::SetDateTime(std::string_view _name, DateTime _value) {
    SetString(_name, DateTimeText::Format(_value));
}

}  // namespace toyfront
