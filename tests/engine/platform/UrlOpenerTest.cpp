/*
 * Checks what a UrlOpener lets through at its two entrances: IsWebUrl together with Open for
 * addresses, and OpenContentPage for HTML files below a content folder. The address test uses the
 * opener installed in a Runtime, while the page test uses a subclass that records the request, so
 * the exact path handed on can be compared. In both, a refusal must carry the rejected input
 * unchanged as the error's found value.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/Runtime.h"

#include <filesystem>
#include <fstream>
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
    // Install has to register the opener under its type, so that a lookup in the runtime gives the
    // very object the returned reference names.
    EXPECT_EQ(runtime.Shared().Find<UrlOpener>(), &opener);
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
        const Status opened = opener.Open(c.url);
        EXPECT_EQ(opened.Ok(), c.web) << c.url;
        if (!opened.Ok()) {
            EXPECT_EQ(opened.Err().found, c.url);
        }
    }
}

/// Keeps what it was asked to open.
class RecordingOpener : public UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    // Reached only after OpenContentPage has accepted the page. The empty Status reports success,
    // so a failed case comes from the checks before this call.
    Status OpenChecked(const std::string& url) override {
        opened.push_back(url);
        return {};
    }
};

TEST(UrlOpenerTest, OnlyAnHtmlPageInsideTheContentFolderIsOpenedAsAPage) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path content =
        std::filesystem::path(::testing::TempDir()) / test->name() / "content";
    std::filesystem::create_directories(content / "legal");
    std::ofstream(content / "legal" / "privacy.html") << "<p>policy</p>";
    std::ofstream(content / "legal" / "notes.txt") << "notes";
    // This page really exists, so "../outside.html" has to be refused for where it lies and not
    // because it is missing.
    std::ofstream(content.parent_path() / "outside.html") << "<p>outside</p>";
    struct Case {
        std::string page;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"legal/privacy.html", true},
        {"legal/./privacy.html", true},
        {"", false},
        {"legal", false},
        {"legal/missing.html", false},
        {"legal/notes.txt", false},
        {"../outside.html", false},
        {"legal/../legal/privacy.html", false},
        {(content / "legal" / "privacy.html").string(), false},
    };
    for (const Case& c : cases) {
        RecordingOpener opener;
        const Status status = opener.OpenContentPage(content, c.page);
        EXPECT_EQ(status.Ok(), c.opened) << c.page;
        if (c.opened) {
            ASSERT_EQ(opener.opened.size(), 1u) << c.page;
            // "legal/./privacy.html" must arrive as this same absolute path, with the dot removed.
            EXPECT_EQ(opener.opened[0],
                      (std::filesystem::absolute(content) / "legal" / "privacy.html").string());
        } else {
            EXPECT_TRUE(opener.opened.empty()) << c.page;
            if (!status.Ok()) {
                EXPECT_EQ(status.Err().found, c.page);
            }
        }
    }
}

} // namespace
} // namespace Engine
