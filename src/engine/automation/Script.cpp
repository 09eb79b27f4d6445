/*
 * Converts automation scripts between JSON and step structs. Load and Parse differ in where the
 * text comes from and share ReadScript, which hands the list's items to ReadStep in order.
 * ToJsonStep is the way back, used both for whole scripts and for the step text in messages, so a
 * new action has to be added to the reader and the writer alike. Checks report through
 * JsonNode::Fail, and the code after a check relies on it having held.
 */
#include "engine/automation/Script.h"

#include "engine/json/JsonReader.h"

#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using nlohmann::json;

// The last branch of ReadStep takes whatever name is left as quit, so a name added here needs a
// branch of its own there, and a place in the ExpectOnly list.
constexpr std::array<const char*, 10> kActions = {
    "pointerDown", "click", "key", "pointer", "move", "focus", "autoplay", "screenshot", "snapshot", "quit"};

double Seconds(const JsonNode& node) {
    // The type test comes first because get<double> throws on a value such as a string. Zero
    // passes.
    if (!node.IsNumber() || node.Raw().get<double>() < 0)
        node.Fail("a number of seconds, 0 or more");
    return node.Raw().get<double>();
}

glm::vec2 Pixels(const JsonNode& node) {
    if (!node.IsArray() || node.Size() != 2)
        node.Fail("[x, y] in pixels");
    return {node.At(0).Float(), node.At(1).Float()};
}

void ReadWhen(const JsonNode& node, ScriptStep& step) {
    // Exactly one key is taken, so an object with both "visible" and "pressable" is refused as
    // well as an empty one.
    if (!node.IsObject() || node.Raw().size() != 1 || !(node.Has("visible") || node.Has("pressable")))
        node.Fail("{\"visible\": NAME} or {\"pressable\": NAME}");
    const bool visible = node.Has("visible");
    step.when = visible ? ScriptStep::When::Visible : ScriptStep::When::Pressable;
    step.whenWidget = node[visible ? "visible" : "pressable"].Name();
}

ScriptStep ReadStep(const JsonNode& node, int index, const Script::KeyNameCheck& isKeyName) {
    if (!node.IsObject())
        node.Fail("a step: an object such as {\"click\": NAME}");
    node.ExpectOnly({"at", "after", "when", "pos", "pointerDown", "click", "key", "pointer", "move", "focus",
                     "autoplay", "screenshot", "snapshot", "quit"});
    std::string action;
    // The names are tried in table order, not in the order written: {"key": "F3", "click": "ok"}
    // fails at "key", with "click" named as the action the step already has.
    for (const char* name : kActions)
        if (node.Has(name)) {
            if (!action.empty())
                node[name].Fail(fmt::format("one action per step, and the step already has \"{}\"", action));
            action = name;
        }
    if (action.empty())
        node.Fail("a step with one action (pointerDown, click, key, pointer, move, focus, autoplay, "
                  "screenshot, snapshot or quit)");
    ScriptStep step;
    step.index = index;
    if (auto at = node.Find("at"))
        step.at = Seconds(*at);
    if (auto after = node.Find("after"))
        step.after = Seconds(*after);
    if (auto when = node.Find("when"))
        ReadWhen(*when, step);
    if (auto pos = node.Find("pos"))
        step.position = Pixels(*pos);
    // The action is one of the names found in the node above, so the lookup has a value to return.
    const JsonNode value = node[action];
    using A = ScriptStep::Action;
    if (action == "pointerDown" || action == "click") {
        step.action = action == "click" ? A::Click : A::PointerDown;
        step.text = value.Name();
    } else if (action == "key") {
        step.action = A::Key;
        step.text = value.Name();
        // An empty callback skips the name check, which lets scripts be read where no window can
        // tell its key names.
        if (isKeyName && !isKeyName(step.text))
            value.Fail("a key name as the window names keys (\"F3\", \"9\", \"Keypad 9\", \"Space\")");
    } else if (action == "pointer") {
        step.action = A::Pointer;
        // Comparing the raw JSON makes a value of another type, such as 1, unequal to both words,
        // so it gets this message too.
        if (value.Raw() != "down" && value.Raw() != "up")
            value.Fail("\"down\" or \"up\"");
        step.down = value.Raw() == "down";
    } else if (action == "move") {
        step.action = A::Move;
        step.delta = Pixels(value);
    } else if (action == "focus" || action == "autoplay") {
        step.action = action == "focus" ? A::Focus : A::Autoplay;
        step.down = value.Bool();
    } else if (action == "screenshot" || action == "snapshot") {
        step.action = action == "screenshot" ? A::Screenshot : A::Snapshot;
        step.text = value.Name();
    } else {
        step.action = A::Quit;
        // Only the boolean passes; 1 and "true" differ from it in type.
        if (value.Raw() != true)
            value.Fail("true");
    }
    // "pos" is read before the action is known, so it can be judged only here. A set position
    // proves that the node has "pos", which makes the dereference valid.
    if (step.position && step.action != A::Pointer && step.action != A::Move)
        (*node.Find("pos")).Fail("no \"pos\": it belongs only to \"pointer\" and \"move\" steps");
    return step;
}

// Leaves out times, waits and positions that are not set. A press at 1.5 s on pixel (10, 20)
// becomes {"at":1.5,"pointer":"down","pos":[10.0,20.0]}; the keys come out sorted because
// nlohmann::json keeps objects in key order.
json ToJsonStep(const ScriptStep& step) {
    json j = json::object();
    if (step.at)
        j["at"] = *step.at;
    if (step.after)
        j["after"] = *step.after;
    // A braced pair that starts with a string becomes an object member, here {"visible": NAME};
    // the pairs of numbers below become arrays.
    if (step.when != ScriptStep::When::Always)
        j["when"] = {{step.when == ScriptStep::When::Visible ? "visible" : "pressable", step.whenWidget}};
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
    case A::Autoplay:
        j["autoplay"] = step.down;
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

Script ReadScript(const JsonNode& root, const Script::KeyNameCheck& isKeyName) {
    if (!root.IsArray())
        root.Fail("a list of steps");
    Script script;
    // The index stored in a step is its place in the list, counted from 0, which messages then
    // quote.
    for (std::size_t i = 0; i < root.Size(); ++i)
        script.steps.push_back(ReadStep(root.At(i), static_cast<int>(i), isKeyName));
    return script;
}

} // namespace

std::string ScriptStep::Describe() const {
    return "step " + std::to_string(index) + " " + ToJsonStep(*this).dump();
}

Result<Script> Script::Load(const std::filesystem::path& file, const KeyNameCheck& isKeyName) {
    return LoadRecord(file, file.string(), [&](const JsonNode& root) { return ReadScript(root, isKeyName); });
}

Result<Script> Script::Parse(std::string_view text, const std::string& source,
                             const KeyNameCheck& isKeyName) {
    return ParseRecord(text, source, [&](const JsonNode& root) { return ReadScript(root, isKeyName); });
}

std::string Script::ToJson() const {
    std::string text = "[\n";
    // JSON allows no comma after the last item, hence the test. An empty script gives "[" and "]"
    // on two lines, which reads back as no steps.
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "  " + ToJsonStep(steps[i]).dump() + (i + 1 < steps.size() ? ",\n" : "\n");
    return text + "]\n";
}

} // namespace Engine
