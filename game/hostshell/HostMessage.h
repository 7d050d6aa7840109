#pragma once
// A message from the host shell: a method of the receiver with one string argument, addressed to
// the scene object that carries the receiver. An empty object means the receiver's usual object.
#include <string>

namespace toyfront {

struct HostMessage {
    std::string object;
    std::string method;
    std::string argument;

    bool operator==(const HostMessage&) const = default;
};

}  // namespace toyfront
