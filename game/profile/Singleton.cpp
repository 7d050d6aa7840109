/*
 * Turns a typeid name into readable text through the C++ ABI demangler, and falls back to the raw
 * name when that fails.
 */
#include "game/profile/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace toyfront::detail {

std::string DemangledTypeName(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace toyfront::detail
