/*
 * Maps the two codes to the engine's system language override; any other string, empty included,
 * leaves the override untouched.
 */
#include "app/LanguageOption.h"

#include "engine/platform/Application.h"

namespace toyfront {

void UseLanguageOption(const std::string& lang) {
    if (lang == "en") engine::Application::setSystemLanguageOverride(engine::SystemLanguage::English);
    if (lang == "zh")
        engine::Application::setSystemLanguageOverride(engine::SystemLanguage::ChineseSimplified);
}

}  // namespace toyfront
