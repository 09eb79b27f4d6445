#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine {

/// The clips and controllers of content/anim: one clip per file under clips/ and one controller
/// per file under controllers/, each named after its file ("clips/Walk.json" is "Walk").
class AnimationLibrary {
public:
    /// Loads every clip, then every controller, from `folder` (content/anim); on a fault keeps what
    /// was loaded before and names the file, the JSON path, what was expected and the value found.
    Status Load(const std::filesystem::path& folder);

    std::shared_ptr<const AnimationClip> FindClip(const std::string& name) const;
    std::shared_ptr<const AnimatorController> FindController(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
    const std::map<std::string, std::shared_ptr<const AnimatorController>>& Controllers() const {
        return _controllers;
    }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> _clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

} // namespace Engine
