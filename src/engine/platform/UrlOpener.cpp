/*
 * Checks an address or a page path, then passes it to the installed opener, which starts the
 * desktop's browser or only logs. Open and OpenContentPage hold the rules; the OpenChecked
 * overrides test nothing themselves, so callers have to come through those two. Install picks the
 * opener once and gives it to the runtime's shared objects.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine {
namespace {

class LoggingUrlOpener : public UrlOpener {
    Status OpenChecked(const std::string& url) override {
        Log::Info("Url: headless, not opening {}", url);
        return {};
    }
};

/// Runs `xdg-open url` (an address or an absolute path) with an argument vector (no shell reads the address)
/// and reaps it.
class DesktopUrlOpener : public UrlOpener {
    Status OpenChecked(const std::string& url) override {
        std::string program = "xdg-open";
        std::string argument = url;
        // posix_spawnp wants char* and not const char*, hence the writable copies above; the null
        // ends the list.
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        // The error number is the return value and not errno, so strerror gets `failed`.
        if (const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ))
            return Error{"xdg-open", url, "a started browser", std::strerror(failed)};
        // Waiting on a thread of its own keeps the caller from blocking; without the wait the
        // ended child would stay a zombie.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
        Log::Info("Url: opening {}", url);
        return {};
    }
};

} // namespace

bool IsWebUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (url.substr(0, scheme.size()) == scheme)
            rest = url.substr(scheme.size());
    if (rest.empty() || rest.front() == '/')
        return false;
    return std::none_of(rest.begin(), rest.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

Status UrlOpener::Open(std::string_view url) {
    if (!IsWebUrl(url))
        return Error{"", "url", "an http or https address", std::string(url)};
    return OpenChecked(std::string(url));
}

// Only a whole part equal to ".." counts: "a/../b.html" fails, "a..b.html" passes.
bool IsContentPagePath(std::string_view relative) {
    const std::filesystem::path page(relative);
    return !relative.empty() && !page.is_absolute() && page.extension() == ".html" &&
           std::none_of(page.begin(), page.end(), [](const auto& part) { return part == ".."; });
}

Status UrlOpener::OpenContentPage(const std::filesystem::path& contentDir, std::string_view relative) {
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::absolute(contentDir / std::filesystem::path(relative), error).lexically_normal();
    // An absolute `relative` would have replaced contentDir in the join above, so the path rule is
    // tested before the disk. `error` is read before is_regular_file overwrites it.
    if (!IsContentPagePath(relative) || error || !std::filesystem::is_regular_file(file, error))
        return Error{contentDir.string(), "page", "an .html file of the folder", std::string(relative)};
    return OpenChecked(file.string());
}

UrlOpener& UrlOpener::Install(Runtime& runtime, bool headless) {
    if (headless)
        return runtime.Shared().Adopt<UrlOpener>(std::make_unique<LoggingUrlOpener>());
    return runtime.Shared().Adopt<UrlOpener>(std::make_unique<DesktopUrlOpener>());
}

} // namespace Engine
