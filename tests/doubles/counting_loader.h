#pragma once
// A loader that passes each binding on to another one and counts, per
// routine, how often it was asked.

#include <declare/loader.h>

#include <map>
#include <string>

namespace doubles {

class CountingLoader : public declare::Loader {
public:
    explicit CountingLoader(declare::Loader& next) : next_(next) {}

    void* bind(std::string_view library, std::string_view routine) override
    {
        ++bindings[std::string(routine)];
        return next_.bind(library, routine);
    }

    int count(const std::string& routine) const
    {
        const auto found = bindings.find(routine);
        return found == bindings.end() ? 0 : found->second;
    }

    std::map<std::string, int> bindings;

private:
    declare::Loader& next_;
};

}  // namespace doubles
