#include "engine/automation/Script.h"

#include "engine/core/TextFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace Engine {
namespace {

using nlohmann::json;

struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kActions[] = {"pointerDown", "click",      "key",      "pointer", "move",
                                    "focus",       "screenshot", "snapshot", "quit"};

std::string Text(const json& j, const std::string& key) {
    if (!j.is_string() || j.get<std::string>().empty())
        throw StepError("\"" + key + "\" must be a non-empty string");
    return j.get<std::string>();
}

glm::vec2 Pair(const json& j, const std::string& key) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw StepError("\"" + key + "\" must be [x, y] in pixels");
    return {j[0].get<float>(), j[1].get<float>()};
}

ScriptStep ReadStep(const json& j, int index) {
    if (!j.is_object())
        throw StepError("a step must be an object");
    ScriptStep step;
    step.index = index;
    const char* action = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = key == "at" || key == "when" || key == "pos";
        for (const char* name : kActions) {
            if (key == name) {
                if (action)
                    throw StepError(std::string("has two actions, \"") + action + "\" and \"" + name + "\"");
                action = name;
                known = true;
            }
        }
        if (!known)
            throw StepError("unknown member \"" + key + "\"");
    }
    if (!action)
        throw StepError("has no action (one of pointerDown, click, key, pointer, move, focus, screenshot, "
                        "snapshot, quit)");
    if (const auto at = j.find("at"); at != j.end()) {
        if (!at->is_number() || at->get<double>() < 0)
            throw StepError("\"at\" must be a number of seconds, 0 or more");
        step.at = at->get<double>();
    }
    if (const auto when = j.find("when"); when != j.end()) {
        if (!when->is_object() || when->size() != 1 || !when->contains("visible"))
            throw StepError("\"when\" must be {\"visible\": NAME}");
        step.whenVisible = Text((*when)["visible"], "visible");
    }
    if (const auto pos = j.find("pos"); pos != j.end())
        step.position = Pair(*pos, "pos");
    const json& value = j[action];
    const std::string name = action;
    if (name == "pointerDown" || name == "click") {
        step.action = name == "click" ? ScriptStep::Action::Click : ScriptStep::Action::PointerDown;
        step.text = Text(value, name);
    } else if (name == "key") {
        step.action = ScriptStep::Action::Key;
        step.text = Text(value, name);
    } else if (name == "pointer") {
        step.action = ScriptStep::Action::Pointer;
        if (value != "down" && value != "up")
            throw StepError("\"pointer\" must be \"down\" or \"up\"");
        step.down = value == "down";
    } else if (name == "move") {
        step.action = ScriptStep::Action::Move;
        step.delta = Pair(value, name);
    } else if (name == "focus") {
        step.action = ScriptStep::Action::Focus;
        if (!value.is_boolean())
            throw StepError("\"focus\" must be true or false");
        step.down = value.get<bool>();
    } else if (name == "screenshot" || name == "snapshot") {
        step.action = name == "screenshot" ? ScriptStep::Action::Screenshot : ScriptStep::Action::Snapshot;
        step.text = Text(value, name);
    } else {
        step.action = ScriptStep::Action::Quit;
        if (value != true)
            throw StepError("\"quit\" must be true");
    }
    if (step.position && step.action != ScriptStep::Action::Pointer &&
        step.action != ScriptStep::Action::Move)
        throw StepError("\"pos\" belongs only to \"pointer\" and \"move\" steps");
    return step;
}

json ToJsonStep(const ScriptStep& step) {
    json j = json::object();
    if (step.at)
        j["at"] = *step.at;
    if (!step.whenVisible.empty())
        j["when"] = {{"visible", step.whenVisible}};
    if (step.position)
        j["pos"] = {step.position->x, step.position->y};
    using A = ScriptStep::Action;
    switch (step.action) {
    case A::PointerDown:
        j["pointerDown"] = step.text;
        break;
    case A::Click:
        j["click"] = step.text;
        break;
    case A::Key:
        j["key"] = step.text;
        break;
    case A::Pointer:
        j["pointer"] = step.down ? "down" : "up";
        break;
    case A::Move:
        j["move"] = {step.delta.x, step.delta.y};
        break;
    case A::Focus:
        j["focus"] = step.down;
        break;
    case A::Screenshot:
        j["screenshot"] = step.text;
        break;
    case A::Snapshot:
        j["snapshot"] = step.text;
        break;
    case A::Quit:
        j["quit"] = true;
        break;
    }
    return j;
}

} // namespace

std::string ScriptStep::Describe() const {
    return "step " + std::to_string(index) + " " + ToJsonStep(*this).dump();
}

bool Script::Load(const std::filesystem::path& file, Script& out, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && Parse(text, file.string(), out, error);
}

bool Script::Parse(const std::string& text, const std::string& source, Script& out, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = source + ": is not valid JSON";
        return false;
    }
    if (!root.is_array()) {
        error = source + ": must be a list of steps";
        return false;
    }
    Script script;
    for (std::size_t i = 0; i < root.size(); ++i) {
        try {
            script.steps.push_back(ReadStep(root[i], static_cast<int>(i)));
        } catch (const StepError& e) {
            error = source + ": step " + std::to_string(i) + " (" + root[i].dump() + ") " + e.what();
            return false;
        }
    }
    out = std::move(script);
    return true;
}

std::string Script::ToJson() const {
    std::string text = "[\n";
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "  " + ToJsonStep(steps[i]).dump() + (i + 1 < steps.size() ? ",\n" : "\n");
    return text + "]\n";
}

} // namespace Engine
