/*
 * Joins the two optional parts of a failure into one message.
 */
#include "app/RunFailure.h"

std::string RunFailure::Text() const {
    const std::string cause = error.Text();
    if (what.empty())
        return cause;
    return cause.empty() ? what : what + ": " + cause;
}
