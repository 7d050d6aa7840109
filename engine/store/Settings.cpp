/*
 * Forwards each settings call to one store, looked up through a static pointer at the moment of
 * the call. Values stay with the store that received them, so switching with Use carries nothing
 * over.
 */
#include "engine/store/Settings.h"

#include <memory>

#include "engine/store/SettingsStore.h"

namespace engine {

SettingsStore* Settings::_current = nullptr;

namespace {
// Built on first use and kept until exit, so values written before a store is given reappear after
// Use(nullptr).
SettingsStore& BuiltIn() {
    static std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
    return *store;
}
}  // namespace

void Settings::Use(SettingsStore* store) {
    _current = store;
}
SettingsStore& Settings::Current() {
    return _current ? *_current : BuiltIn();
}
void Settings::Forget(const SettingsStore* store) {
    // Destroying a store that is not in use, such as the temporary one SettingsStore loads to test
    // a backup, must not detach the current one.
    if (_current == store) _current = nullptr;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    return Current().GetInt(key, defaultValue);
}
void Settings::SetInt(std::string_view key, int value) {
    Current().SetInt(key, value);
}
float Settings::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
void Settings::SetFloat(std::string_view key, float value) {
    Current().SetFloat(key, value);
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void Settings::SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
}
bool Settings::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
void Settings::DeleteKey(std::string_view key) {
    Current().DeleteKey(key);
}
void Settings::DeleteAll() {
    Current().DeleteAll();
}
bool Settings::Save() {
    return Current().Save();
}

}  // namespace engine
