#pragma once
// The engine log: information, warnings and errors as UTF-8 lines, with one global off switch.
#include <string_view>

namespace engine {

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void SetEnabled(bool enabled);
    static bool enabled();
};

}  // namespace engine
