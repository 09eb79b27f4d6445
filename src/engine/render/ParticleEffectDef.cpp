#include "engine/render/ParticleEffectDef.h"

#include "engine/render/ContentJson.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

namespace Cj = ContentJson;
using nlohmann::json;

glm::vec2 Range(const json& j, const std::string& path) {
    const glm::vec2 range = j.is_number() ? glm::vec2(Cj::Number(j, path)) : Cj::Vec2(j, path);
    if (range.x > range.y) {
        throw Cj::Error(path, "minimum above maximum");
    }
    return range;
}

SpriteShape Shape(const json& j, const std::string& path) {
    static const std::map<std::string, SpriteShape> kShapes = {
        {"solid", SpriteShape::Solid}, {"soft", SpriteShape::SoftCircle}, {"circle", SpriteShape::Circle},
        {"star", SpriteShape::Star},   {"spark", SpriteShape::Spark},     {"ring", SpriteShape::Ring},
        {"smoke", SpriteShape::Smoke}, {"note", SpriteShape::Note}};
    const std::string name = Cj::String(j, path);
    const auto it = kShapes.find(name);
    if (it == kShapes.end()) {
        throw Cj::Error(path, "unknown sprite \"" + name +
                                  "\" (solid, soft, circle, star, spark, ring, smoke, note)");
    }
    return it->second;
}

void Check(bool ok, const std::string& path, const char* message) {
    if (!ok) {
        throw Cj::Error(path, message);
    }
}

ParticleEmitterDef ReadEmitter(const json& j, const std::string& at) {
    ParticleEmitterDef e;
    e.looping = Cj::Optional(j, at, "looping", e.looping, Cj::Boolean);
    e.burst = Cj::Optional(j, at, "burst", e.burst, Cj::Integer);
    e.rate = Cj::Optional(j, at, "rate", e.rate, Cj::Number);
    e.maxParticles = Cj::Optional(j, at, "maxParticles", std::max(e.burst, 16), Cj::Integer);
    e.lifetime = Cj::Optional(j, at, "lifetime", e.lifetime, Range);
    e.speed = Cj::Optional(j, at, "speed", e.speed, Range);
    e.direction = Cj::Optional(j, at, "direction", e.direction, Cj::Vec3);
    e.spread = Cj::Optional(j, at, "spread", e.spread, Cj::Number);
    e.radius = Cj::Optional(j, at, "radius", e.radius, Cj::Number);
    e.offset = Cj::Optional(j, at, "offset", e.offset, Cj::Vec3);
    e.gravity = Cj::Optional(j, at, "gravity", e.gravity, Cj::Number);
    e.drag = Cj::Optional(j, at, "drag", e.drag, Cj::Number);
    e.size = Cj::Optional(j, at, "size", e.size, Range);
    e.endSize = Cj::Optional(j, at, "endSize", e.endSize, Cj::Number);
    e.startColor = Cj::Optional(j, at, "startColor", e.startColor, Cj::Color);
    e.endColor = Cj::Optional(j, at, "endColor", e.endColor, Cj::Color);
    e.spin = Cj::Optional(j, at, "spin", e.spin, Range);
    e.additive = Cj::Optional(j, at, "additive", e.additive, Cj::Boolean);
    e.localSpace = Cj::Optional(j, at, "localSpace", e.localSpace, Cj::Boolean);
    e.stretch = Cj::Optional(j, at, "stretch", e.stretch, Cj::Boolean);
    e.shape = Cj::Optional(j, at, "shape", e.shape, Shape);
    if (const json* palette = Cj::Member(j, at, "palette", false)) {
        Check(palette->is_array() && !palette->empty(), at + "/palette",
              "must be a non-empty array of colours");
        for (std::size_t i = 0; i < palette->size(); ++i) {
            e.palette.push_back(Cj::Color((*palette)[i], at + "/palette/" + std::to_string(i)));
        }
    }
    Check(e.maxParticles >= 1 && e.maxParticles <= 4096, at + "/maxParticles", "must be between 1 and 4096");
    Check(e.burst >= 0 && e.burst <= e.maxParticles, at + "/burst", "must be between 0 and maxParticles");
    Check(e.rate >= 0, at + "/rate", "must not be negative");
    Check(e.lifetime.x > 0, at + "/lifetime", "must be above 0");
    Check(e.speed.x >= 0, at + "/speed", "must not be negative");
    Check(e.spread >= 0 && e.spread <= 180, at + "/spread", "must be between 0 and 180 degrees");
    Check(e.radius >= 0 && e.drag >= 0 && e.endSize >= 0, at,
          "radius, drag and endSize must not be negative");
    return e;
}

} // namespace

float ParticleEffectDef::Longest() const {
    float longest = 0;
    for (const ParticleEmitterDef& e : emitters) {
        longest = std::max(longest, e.lifetime.y);
    }
    return longest;
}

bool ParticleEffectLibrary::Load(const std::filesystem::path& file, std::string& error) {
    json root;
    if (!Cj::Load(file, root, error)) {
        return false;
    }
    try {
        const json& effects = *Cj::Member(root, "", "effects", true);
        Check(effects.is_object(), "/effects", "must be an object of effects");
        std::vector<ParticleEffectDef> loaded;
        for (const auto& [name, value] : effects.items()) {
            const std::string at = "/effects/" + name;
            const json& emitters = *Cj::Member(value, at, "emitters", true);
            Check(emitters.is_array() && !emitters.empty(), at + "/emitters", "must be a non-empty array");
            ParticleEffectDef def;
            def.name = name;
            for (std::size_t i = 0; i < emitters.size(); ++i) {
                def.emitters.push_back(ReadEmitter(emitters[i], at + "/emitters/" + std::to_string(i)));
            }
            loaded.push_back(std::move(def));
        }
        _effects = std::move(loaded);
        return true;
    } catch (const Cj::Error& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}

const ParticleEffectDef* ParticleEffectLibrary::Find(const std::string& name) const {
    for (const ParticleEffectDef& def : _effects) {
        if (def.name == name) {
            return &def;
        }
    }
    return nullptr;
}

} // namespace Engine
