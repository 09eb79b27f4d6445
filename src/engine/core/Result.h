#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

/// What failed and where: the one error record that crosses a module boundary.
struct Error {
    std::string file;     ///< The file (or other source) that was read or written; may be empty.
    std::string where;    ///< Inside it: a JSON path such as "/children/0/radius", a byte offset, a step.
    std::string expected; ///< What was expected there, or what failed ("a number", "write failed").
    std::string found;    ///< The value found, quoted where it is text; may be empty.

    /// "file: at where: expected ... (found ...)", leaving out the parts that are empty.
    std::string Text() const;
};

/// A value, or the error that kept it from being made.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::move(value)) {}
    Result(Error error) : _state(std::move(error)) {}

    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok());
        return std::get<0>(_state);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(_state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(_state));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    const Error& Err() const {
        assert(!Ok());
        return std::get<1>(_state);
    }

private:
    std::variant<T, Error> _state;
};

/// The result of a call that makes nothing: success, or its error.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : _error(std::move(error)) {}

    bool Ok() const { return !_error.has_value(); }
    explicit operator bool() const { return Ok(); }
    const Error& Err() const {
        assert(!Ok());
        return *_error;
    }

private:
    std::optional<Error> _error;
};

using Status = Result<void>;

} // namespace Engine
