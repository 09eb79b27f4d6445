#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {

class Runtime;

/// Opens a web address or a page shipped with the game outside it: the desktop's browser, or the
/// log when headless.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Opens `url`; an address that is not http or https is refused and opens nothing.
    Status Open(std::string_view url);
    /// Opens the page `relative` (an .html file) of the folder `contentDir`; a path that is absolute,
    /// climbs out with "..", is no .html file or does not exist is refused and opens nothing.
    Status OpenContentPage(const std::filesystem::path& contentDir, std::string_view relative);

    /// Headless: one that logs the address; otherwise the desktop's `xdg-open`.
    static UrlOpener& Install(Runtime& runtime, bool headless);

protected:
    /// Opens an address or an absolute file path already checked.
    virtual Status OpenChecked(const std::string& url) = 0;
};

/// An absolute http or https address with a host and no spaces or control characters.
bool IsWebUrl(std::string_view url);
/// A relative path of an .html file that does not climb out of its folder with "..".
bool IsContentPagePath(std::string_view relative);

} // namespace Engine
