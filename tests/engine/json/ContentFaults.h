#pragma once

#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace Engine::Testing {

/// A content text that must be refused, where, and with what expectation (and, when given, the
/// value the message must quote).
struct ContentFault {
    const char* text;
    const char* where;
    const char* expected;
    const char* found = nullptr;
};

/// The refusal names `file`, the fault's place and what was expected there.
inline void ExpectRefusal(const Error& error, const std::string& file, const ContentFault& fault) {
    EXPECT_EQ(error.file, file) << error.Text();
    EXPECT_EQ(error.where, fault.where) << error.Text();
    EXPECT_NE(error.expected.find(fault.expected), std::string::npos) << error.Text();
    if (fault.found) {
        EXPECT_NE(error.found.find(fault.found), std::string::npos) << error.Text();
    }
}

/// Success, or a failure that shows the fault: ASSERT_TRUE(Loaded(library.Load(file))).
template <class T>::testing::AssertionResult Loaded(const Result<T>& result) {
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.Err().Text();
}

template <class T> struct IsResult : std::false_type {};
template <class T> struct IsResult<Result<T>> : std::true_type {};

/// The fault that `read` reports for `text`: from the Result it returns, or from the reader's
/// exception when it reads without one.
template <class Read> std::optional<Error> RefusalOf(Read& read, const char* text) {
    using Returned = std::invoke_result_t<Read&, const char*>;
    if constexpr (IsResult<Returned>::value) {
        auto result = read(text);
        return result ? std::nullopt : std::optional<Error>(result.Err());
    } else {
        auto result = ReadJson([&] { read(text); });
        return result ? std::nullopt : std::optional<Error>(result.Err());
    }
}

/// Each text must be refused by `read` with a fault naming `file`, the path and the expectation.
template <class Read>
void ExpectFaults(std::span<const ContentFault> faults, const std::string& file, Read&& read) {
    for (const ContentFault& c : faults) {
        SCOPED_TRACE(c.text);
        std::optional<Error> error = RefusalOf(read, c.text);
        if (!error) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        ExpectRefusal(*error, file, c);
    }
}

} // namespace Engine::Testing
