#pragma once

#include "engine/core/Result.h"

#include <string>

namespace Engine {
class Runtime;
}

/// Installs the advertising SDK with the settings of `adsFile` (the content folder's ads.json when
/// empty) and the outside services writing analytics/events.jsonl in the data folder. Full-screen
/// ads close by themselves when `headless`. The error names the file and place of a fault in the
/// settings.
Engine::Status InstallOutsideServices(Engine::Runtime& runtime, const std::string& adsFile, bool headless);
