/*
 * Reads a folder of JSON files into shared clips and controllers and finds them by name. Load
 * lists each subfolder, parses its files in order and hands the documents to AnimationContent, all
 * inside ReadJson, which turns the outcome into a Status. Clips come first because a controller is
 * linked to its clips while it is read.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationContent.h"
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

// The .json files of `folder` in name order, so that loading (and its first error) is repeatable.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // With `code` passed, a folder that cannot be opened gives an empty loop instead of a
    // filesystem exception, and is then reported as a JsonException.
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (code)
        throw JsonException({folder.string(), "", "a folder that can be listed", code.message()});
    std::sort(files.begin(), files.end());
    return files;
}

template <class Read> void LoadEach(const std::filesystem::path& folder, Read read) {
    for (const std::filesystem::path& file : JsonFiles(folder))
        read(file.stem().string(), JsonNode(*JsonDocument::Load(file, file.string())));
}

} // namespace

Status AnimationLibrary::Load(const std::filesystem::path& folder) {
    return ReadJson([&] {
        std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
        std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
        LoadEach(folder / "clips", [&](const std::string& name, const JsonNode& document) {
            clips[name] = std::make_shared<AnimationClip>(AnimationContent::ReadClip(document, name));
        });
        LoadEach(folder / "controllers", [&](const std::string& name, const JsonNode& document) {
            // Searches the local map, not `_clips`, so a reload links controllers to the clips
            // just read.
            const auto lookup = [&](const std::string& clip) {
                const auto it = clips.find(clip);
                return it == clips.end() ? nullptr : it->second;
            };
            controllers[name] = std::make_shared<AnimatorController>(
                AnimationContent::ReadController(document, name, lookup));
        });
        // Reached only when nothing above threw, so a failed load leaves both old maps whole.
        // Holders of an old clip or controller keep it alive through their shared_ptr.
        _clips = std::move(clips);
        _controllers = std::move(controllers);
    });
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
