#pragma once

#include <string>

namespace Engine {
class Runtime;
}

/// Installs the advertising SDK with the settings of `adsFile` (the content folder's ads.json when
/// empty) and the outside services writing analytics/events.jsonl in the data folder. Full-screen
/// ads close by themselves when `headless`. Returns the exit status on failure (2: the --ads file
/// does not exist, 1: it is malformed) with `error` set, or 0.
int InstallOutsideServices(Engine::Runtime& runtime, const std::string& adsFile, bool headless,
                           std::string& error);
