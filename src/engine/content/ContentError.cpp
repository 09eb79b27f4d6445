/*
 * Renders a content fault as one line, naming the path when there is one.
 */
#include "engine/content/ContentError.h"

namespace Engine {

std::string ContentError::Text() const {
    if (path.empty())
        return file + ": expected " + expected;
    return file + ": at " + path + ": expected " + expected;
}

} // namespace Engine
