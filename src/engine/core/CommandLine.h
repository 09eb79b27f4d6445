#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A small declarative parser of "--name value" options. Each option writes into a variable of
/// the caller; a bad value is an error that names the option, what it expects and what it got.
class CommandLine {
public:
    void Flag(std::string name, bool& target, std::string help);
    void Number(std::string name, double& target, double min, double max, std::string help,
                std::string valueName = "SECONDS");
    void Number(std::string name, float& target, float min, float max, std::string help,
                std::string valueName = "SECONDS");
    void Integer(std::string name, std::uint32_t& target, std::string help);
    void Text(std::string name, std::string& target, std::string valueName, std::string help);
    /// "WxH" with both sides in [1, 16384].
    void Size(std::string name, int& width, int& height, std::string help);

    /// Parses args (without the program name); the first problem is an error whose file is the option.
    Status Parse(const std::vector<std::string_view>& args) const;
    std::string Usage() const;

private:
    struct Option {
        std::string name;
        std::string valueName; ///< Empty for a flag.
        std::string help;
        std::function<bool(std::string_view value, std::string& expected)> apply;
    };
    /// `stored` turns a parsed value into the value the target keeps, which the limits apply to.
    void AddNumber(std::string name, std::string valueName, double min, double max, std::string help,
                   std::function<double(double)> stored, std::function<void(double)> set);
    const Option* Find(std::string_view name) const;

    std::vector<Option> _options;
};

} // namespace Engine
