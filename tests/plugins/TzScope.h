#pragma once
// Runs a test in a given time zone and restores the previous one afterwards.
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace toyfront::test {

class TzScope {
public:
    explicit TzScope(const char* zone) {
        if (const char* old = getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TzScope() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TzScope(const TzScope&) = delete;
    TzScope& operator=(const TzScope&) = delete;

private:
    std::optional<std::string> _old;
};

}  // namespace toyfront::test
