/*
 * Joins the filled parts of an error into one line, such as "a.json: at /x: expected a number
 * (found true)".
 */
#include "engine/core/Result.h"

namespace Engine {

std::string Error::Text() const {
    std::string text = file;
    if (!where.empty())
        text += (text.empty() ? "at " : ": at ") + where;
    if (!expected.empty())
        text += (text.empty() ? "expected " : ": expected ") + expected;
    if (!found.empty())
        text += " (found " + found + ")";
    return text;
}

} // namespace Engine
