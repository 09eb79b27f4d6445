/*
 * Turns a navigation JSON object into bake settings, starting from the struct's defaults and
 * overwriting just the members that are present.
 */
#include "engine/nav/NavBakeSettings.h"

#include "engine/json/JsonReader.h"

namespace Engine {

NavBakeSettings NavBakeSettings::FromJson(const JsonNode& node) {
    // A new setting needs its key in this list as well as a read below.
    node.ExpectOnly({"agentRadius", "agentHeight", "stepHeight", "maxSlope", "cellSize", "cellHeight",
                     "maxAgents", "maxAgentRadius"});
    NavBakeSettings s;
    auto read = [&](const char* key, float& value, float min, float max) {
        if (auto n = node.Find(key))
            value = n->Float(min, max);
    };
    read("agentRadius", s.agentRadius, 0, 10);
    read("agentHeight", s.agentHeight, 0.01f, 20);
    read("stepHeight", s.stepHeight, 0, 10);
    read("maxSlope", s.maxSlope, 0, 90);
    read("cellSize", s.cellSize, 0.01f, 10);
    read("cellHeight", s.cellHeight, 0.01f, 10);
    read("maxAgentRadius", s.maxAgentRadius, 0.01f, 20);
    // Read apart from the others because the helper handles floats only.
    if (auto n = node.Find("maxAgents"))
        s.maxAgents = n->Int(1, 4096);
    return s;
}

} // namespace Engine
