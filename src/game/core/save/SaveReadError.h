#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Tavrine {

/// The save module's one way to unwind a reader of the save format: thrown where a byte or a member
/// is not what the format says, caught where the read started and turned into its error.
class SaveReadError : public std::exception {
public:
    explicit SaveReadError(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

} // namespace Tavrine
