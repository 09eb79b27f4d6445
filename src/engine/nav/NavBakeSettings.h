#pragma once

namespace Engine {

class JsonNode;

/// How a scene's navigation mesh is baked and how many agents its crowd holds.
struct NavBakeSettings {
    float agentRadius = 0.4f; ///< Clearance kept from walls and obstacles, metres. [Limit: >= 0]
    float agentHeight = 1.8f; ///< Head room an agent needs, metres. [Limit: > 0]
    float stepHeight = 0.4f;  ///< Highest ledge an agent steps up, metres. [Limit: >= 0]
    float maxSlope = 45;      ///< Steepest walkable slope, degrees. [Limit: 0 to 90]
    float cellSize = 0.25f;   ///< Horizontal voxel size, metres. [Limit: > 0]
    float cellHeight = 0.1f;  ///< Vertical voxel size, metres. [Limit: > 0]
    int maxAgents = 1024;     ///< Agents the crowd holds at once. [Limit: 1 to 4096]
    float maxAgentRadius = 2; ///< Largest agent radius the crowd accepts, metres. [Limit: > 0]

    /// Reads a "navigation" object (every member optional); throws JsonException on a fault.
    static NavBakeSettings FromJson(const JsonNode& node);

    bool operator==(const NavBakeSettings&) const = default;
};

} // namespace Engine
