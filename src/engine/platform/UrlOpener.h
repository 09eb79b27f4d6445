#pragma once

#include "engine/core/Result.h"

#include <memory>
#include <string_view>

namespace Engine {

class Runtime;

/// Opens a web address outside the game: the desktop's browser, or the log when headless.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Opens `url`; an address that is not http or https is refused and opens nothing.
    Status Open(std::string_view url);

    /// The runtime's opener, or nullptr before Install.
    static UrlOpener* Of(Runtime& runtime);
    /// Headless: one that logs the address; otherwise the desktop's `xdg-open`.
    static UrlOpener& Install(Runtime& runtime, bool headless);

protected:
    virtual Status OpenChecked(const std::string& url) = 0;
};

/// An absolute http or https address with a host and no spaces or control characters.
bool IsWebUrl(std::string_view url);

} // namespace Engine
