#pragma once

#include "engine/content/ContentError.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

namespace Engine::Testing {

/// A content text that must be refused, where, and with what expectation.
struct ContentFault {
    const char* text;
    const char* path;
    const char* expected;
};

/// Each text must make `parse` throw a fault naming `file`, the path and the expectation.
template <class Parse>
void ExpectFaults(std::span<const ContentFault> faults, const std::string& file, Parse&& parse) {
    for (const ContentFault& c : faults) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ContentException& e) {
            EXPECT_EQ(e.Error().file, file);
            EXPECT_EQ(e.Error().path, c.path);
            EXPECT_NE(e.Error().expected.find(c.expected), std::string::npos) << e.Error().Text();
        }
    }
}

} // namespace Engine::Testing
