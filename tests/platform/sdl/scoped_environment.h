// Sets (or, given nullopt, removes) environment variables for one test and
// puts them back afterwards. SDL reads its driver choice and the display from
// the environment when it starts.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm {

class ScopedEnvironment {
public:
    using Value = std::optional<std::string>;

    ScopedEnvironment(std::initializer_list<std::pair<const char*, Value>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? Value(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void Set(const char* name, const Value& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

    std::vector<std::pair<const char*, Value>> saved_;
};

}  // namespace qm
