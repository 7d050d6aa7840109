#pragma once
// Messages to a named object: how the host application reaches the game. The first active
// object with that name gets the message; every behaviour on it that registered a handler for
// method runs it with text. Returns false (and logs) when nobody handled it.
#include <string>

namespace engine {

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

}  // namespace engine
