#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// A fault in a content file: the file, the JSON path inside it (a JSON pointer such as
/// "/children/0/colliders/1/radius") and what was expected there.
struct ContentError {
    std::string file;
    std::string path;
    std::string expected;

    /// "file: at /path: expected ..." (the path is left out when it is the whole document).
    std::string Text() const;
};

/// Thrown inside the loaders to unwind to the file being read; never leaves the content layer.
class ContentException : public std::runtime_error {
public:
    explicit ContentException(ContentError error)
        : std::runtime_error(error.Text()), _error(std::move(error)) {}
    const ContentError& Error() const { return _error; }

private:
    ContentError _error;
};

} // namespace Engine
