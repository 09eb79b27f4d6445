/*
 * Reads particle effects from a JSON document into definitions and looks them up by name. Load
 * walks the effects, ReadEmitter fills each emitter on top of its defaults, and Range and Shape
 * convert single values. These readers rely on Fail not returning: Shape, for one, would otherwise
 * dereference the end of its map.
 */
#include "engine/render/ParticleEffectDef.h"

#include "engine/json/JsonReader.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

/// A number, or [min, max].
glm::vec2 Range(const JsonNode& node) {
    // A single number gives a range with equal ends: 2 becomes (2, 2).
    const glm::vec2 range = node.IsNumber() ? glm::vec2(node.Float()) : node.Vec2();
    if (range.x > range.y)
        node.Fail("a range [min, max] with min no higher than max");
    return range;
}

SpriteShape Shape(const JsonNode& node) {
    static const std::map<std::string, SpriteShape> kShapes = {
        {"solid", SpriteShape::Solid}, {"soft", SpriteShape::SoftCircle}, {"circle", SpriteShape::Circle},
        {"star", SpriteShape::Star},   {"spark", SpriteShape::Spark},     {"ring", SpriteShape::Ring},
        {"smoke", SpriteShape::Smoke}, {"note", SpriteShape::Note}};
    const auto it = kShapes.find(node.String());
    if (it == kShapes.end())
        node.Fail("one of solid, soft, circle, star, spark, ring, smoke, note");
    return it->second;
}

ParticleEmitterDef ReadEmitter(const JsonNode& node) {
    JsonObject j(node);
    ParticleEmitterDef e;
    auto range = [&](const char* key, glm::vec2& out) {
        if (auto n = j.Find(key))
            out = Range(*n);
    };
    auto number = [&](const char* key, float& out, float min, float max) {
        if (auto n = j.Find(key))
            out = n->Float(min, max);
    };
    j.Read("looping", e.looping);
    if (auto n = j.Find("burst"))
        e.burst = n->Int(0, 4096);
    // Replaces the struct's default of 64. Without a maxParticles key the cap is the burst or 16,
    // whichever is larger: burst 10 gives 16, burst 100 gives 100. The burst must therefore be
    // read first.
    e.maxParticles = std::max(e.burst, 16);
    if (auto n = j.Find("maxParticles")) {
        e.maxParticles = n->Int(1, 4096);
        // The burst counts even when left at its default or when the emitter loops: maxParticles 8
        // with no burst key fails against the default of 10.
        if (e.maxParticles < e.burst)
            n->Fail("room for a whole burst (" + std::to_string(e.burst) + " particles)");
    }
    number("rate", e.rate, 0, 1e6f);
    range("lifetime", e.lifetime);
    // Testing the minimum is enough, because Range has made sure the maximum is no lower.
    // ParticleEffect::Emit divides by the lifetime, so 0 must not get through.
    if (e.lifetime.x <= 0)
        j["lifetime"].Fail("a lifetime above 0");
    range("speed", e.speed);
    if (e.speed.x < 0)
        j["speed"].Fail("a speed of 0 or more");
    j.Read("direction", e.direction);
    number("spread", e.spread, 0, 180);
    number("radius", e.radius, 0, 1e6f);
    j.Read("offset", e.offset);
    j.Read("gravity", e.gravity);
    number("drag", e.drag, 0, 1e6f);
    range("size", e.size);
    number("endSize", e.endSize, 0, 1e6f);
    j.Read("startColor", e.startColor);
    j.Read("endColor", e.endColor);
    range("spin", e.spin);
    j.Read("additive", e.additive);
    j.Read("localSpace", e.localSpace);
    j.Read("stretch", e.stretch);
    if (auto n = j.Find("shape"))
        e.shape = Shape(*n);
    if (auto palette = j.Find("palette"))
        for (std::size_t i = 0; i < palette->NonEmptySize(); ++i)
            e.palette.push_back(palette->At(i).Color());
    j.Done();
    return e;
}

} // namespace

float ParticleEffectDef::Longest() const {
    float longest = 0;
    for (const ParticleEmitterDef& e : emitters) {
        // The upper end of the range bounds every lifetime Spawn can draw. Without emitters the
        // result stays 0.
        longest = std::max(longest, e.lifetime.y);
    }
    return longest;
}

Status ParticleEffectLibrary::Load(const std::filesystem::path& file) {
    return ReadJson([&] {
        auto document = JsonDocument::Load(file, file.string());
        JsonObject root{JsonNode(*document)};
        std::vector<ParticleEffectDef> loaded;
        root["effects"].ForEachMember([&](const std::string& name, const JsonNode& value) {
            JsonObject effect(value);
            const JsonNode emitters = effect["emitters"];
            ParticleEffectDef def;
            def.name = name;
            for (std::size_t i = 0; i < emitters.NonEmptySize(); ++i)
                def.emitters.push_back(ReadEmitter(emitters.At(i)));
            effect.Done();
            loaded.push_back(std::move(def));
        });
        root.Done();
        // Replaced only once the whole document has been read, so a failed load leaves the earlier
        // effects in place. A successful one ends the validity of pointers from Find, including
        // those a ParticleEffect holds.
        _effects = std::move(loaded);
    });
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
