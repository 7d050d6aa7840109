#pragma once
// The kinds of one-shot callbacks that wait on the receiver for the host shell's answers.
#include <functional>
#include <string>
#include <vector>

#include "game/hostshell/ChannelObj.h"

namespace toyfront {

using VideoCallback = std::function<void(bool watched)>;
using TextCallback = std::function<void(const std::string& text)>;
using PathCallback = std::function<void(const std::vector<std::string>& paths)>;
using ChannelCallback = std::function<void(const ChannelObj& channel)>;

}  // namespace toyfront
