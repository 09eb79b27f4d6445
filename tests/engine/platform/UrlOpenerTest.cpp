#include "engine/platform/UrlOpener.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Engine {
namespace {

TEST(UrlOpenerTest, OnlyAbsoluteWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool web;
    };
    const std::vector<Case> cases = {
        {"https://www.example.com/privacy", true},
        {"http://example.com", true},
        {"https://example.com/a?b=c&d=e", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"ftp://example.com", false},
        {"HTTPS://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {" https://example.com", false},
    };
    Runtime runtime;
    UrlOpener& opener = UrlOpener::Install(runtime, true);
    EXPECT_EQ(UrlOpener::Of(runtime), &opener);
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
        const Status opened = opener.Open(c.url);
        EXPECT_EQ(opened.Ok(), c.web) << c.url;
        if (!opened.Ok()) {
            EXPECT_EQ(opened.Err().found, c.url);
        }
    }
}

} // namespace
} // namespace Engine
