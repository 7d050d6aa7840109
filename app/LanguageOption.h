#pragma once
// The --lang option of the game and of its replay viewer: "en" or "zh" stands in for the device's
// language for the rest of the run; an empty value keeps the device's.
#include <string>

namespace toyfront {

void UseLanguageOption(const std::string& lang);

}  // namespace toyfront
