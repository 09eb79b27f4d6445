#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationContent.h"
#include "engine/render/ContentJson.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

// The .json files of `folder` in name order, so that loading (and its first error) is repeatable.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (code) {
        error = folder.string() + ": cannot be listed (" + code.message() + ")";
    }
    std::sort(files.begin(), files.end());
    return files;
}

template <class Read> bool LoadEach(const std::filesystem::path& folder, std::string& error, Read read) {
    const std::vector<std::filesystem::path> files = JsonFiles(folder, error);
    if (!error.empty()) {
        return false;
    }
    for (const std::filesystem::path& file : files) {
        nlohmann::json document;
        if (!ContentJson::Load(file, document, error)) {
            return false;
        }
        try {
            read(file.stem().string(), document);
        } catch (const ContentJson::Error& e) {
            error = file.string() + ": " + e.what();
            return false;
        }
    }
    return true;
}

} // namespace

bool AnimationLibrary::Load(const std::filesystem::path& folder, std::string& error) {
    error.clear();
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    const bool loaded =
        LoadEach(folder / "clips", error,
                 [&](const std::string& name, const nlohmann::json& document) {
                     clips[name] =
                         std::make_shared<AnimationClip>(AnimationContent::ReadClip(document, name));
                 }) &&
        LoadEach(folder / "controllers", error, [&](const std::string& name, const nlohmann::json& document) {
            const auto lookup = [&](const std::string& clip) {
                const auto it = clips.find(clip);
                return it == clips.end() ? nullptr : it->second;
            };
            controllers[name] = std::make_shared<AnimatorController>(
                AnimationContent::ReadController(document, name, lookup));
        });
    if (!loaded) {
        return false;
    }
    _clips = std::move(clips);
    _controllers = std::move(controllers);
    return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(const std::string& name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(const std::string& name) const {
    const auto it = _controllers.find(name);
    return it == _controllers.end() ? nullptr : it->second;
}

} // namespace Engine
