#pragma once

#include "engine/core/Result.h"

#include <exception>
#include <string>
#include <utility>

namespace Tavrine {

/// The save module's one way to unwind a reader of the save format: thrown where a byte or a member
/// is not what the format says, caught where the read started and returned as its error.
class SaveReadError : public std::exception {
public:
    explicit SaveReadError(Engine::Error error) : _error(std::move(error)), _text(_error.Text()) {}
    const char* what() const noexcept override { return _text.c_str(); }
    const Engine::Error& Error() const { return _error; }

private:
    Engine::Error _error;
    std::string _text;
};

} // namespace Tavrine
