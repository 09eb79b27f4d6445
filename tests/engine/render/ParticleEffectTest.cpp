/*
 * Drives particle effects by hand: a definition is built in code, played, stepped in 0.01 s
 * updates, and then judged by its particle count, its playing and alive flags, or the quads it
 * emits into a batch. In each test the definition is a local declared before the effect, so it
 * outlives it. The last test goes through the content library instead, loading the shipped effects
 * and then documents with one fault each.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/json/ContentFaults.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// Both ends of the lifetime range are equal, so the whole burst dies together and the tests can
// expect exact counts on either side of that moment.
ParticleEffectDef Burst(int count, float lifetime) {
    ParticleEmitterDef emitter;
    emitter.burst = count;
    emitter.maxParticles = 64;
    emitter.lifetime = {lifetime, lifetime};
    emitter.speed = {1, 1};
    return {"burst", {emitter}};
}

// The steady count is rate times lifetime: a rate of 20 with 0.5 s lives settles near 10, far
// enough below 64 that the capacity never shapes the result.
ParticleEffectDef Loop(float rate) {
    ParticleEmitterDef emitter;
    emitter.looping = true;
    emitter.rate = rate;
    emitter.maxParticles = 64;
    emitter.lifetime = {0.5f, 0.5f};
    return {"loop", {emitter}};
}

// The float sum can drift by about a step, so callers keep their times well clear of the moment
// they test, such as 0.45 s and then 0.55 s around a lifetime of 0.5 s.
void Simulate(ParticleEffect& effect, float seconds) {
    for (float t = 0; t < seconds; t += 0.01f) {
        effect.Update(0.01f);
    }
}

TEST(ParticleEffectTest, BurstLivesItsLifetimeThenTheEffectEnds) {
    const ParticleEffectDef def = Burst(12, 0.5f);
    ParticleEffect effect(def);
    EXPECT_FALSE(effect.IsAlive());
    effect.SetPosition({3, 0, 0});
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 12);
    Simulate(effect, 0.45f);
    EXPECT_EQ(effect.ParticleCount(), 12);
    Simulate(effect, 0.1f);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsAlive());
}

TEST(ParticleEffectTest, PlayingAgainAddsABurstWhereTheEffectNowIs) {
    const ParticleEffectDef def = Burst(5, 1);
    ParticleEffect effect(def);
    effect.SetPosition({0, 0, 0});
    effect.Play();
    Simulate(effect, 0.2f);
    // A move of 100 units is far more than a particle at speed 1 covers in 0.2 s, so x > 50
    // separates the two bursts.
    effect.SetPosition({100, 0, 0});
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 10);

    EffectBatch batch;
    effect.Emit(batch, {1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(batch.QuadCount(), 10u);
    int farAway = 0;
    for (std::size_t q = 0; q < batch.QuadCount(); ++q) {
        // Each quad owns four consecutive vertices, so q * 4 is its first corner; the comparison
        // adds 1 or 0.
        farAway += batch.Vertices()[q * 4].position.x > 50;
    }
    EXPECT_EQ(farAway, 5); // the first burst stayed where it happened
}

TEST(ParticleEffectTest, LoopingEmitsAtItsRateUntilStoppedThenDrains) {
    const ParticleEffectDef def = Loop(20);
    ParticleEffect effect(def);
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 0);
    // 20 per second for 0.255 s gives 5.1 births, and none is yet old enough to die.
    Simulate(effect, 0.255f);
    EXPECT_NEAR(effect.ParticleCount(), 5, 1);
    Simulate(effect, 2);
    EXPECT_NEAR(effect.ParticleCount(), 10, 1); // steady: rate x lifetime
    EXPECT_TRUE(effect.IsPlaying());
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.IsAlive());
    // Stop only ends emission. The youngest particle can still have 0.5 s to live, which 0.6 s
    // outlasts.
    Simulate(effect, 0.6f);
    EXPECT_FALSE(effect.IsAlive());
}

TEST(ParticleEffectTest, StopWithClearRemovesParticlesAtOnce) {
    const ParticleEffectDef def = Burst(8, 2);
    ParticleEffect effect(def);
    effect.Play();
    effect.Stop(true);
    EXPECT_FALSE(effect.IsAlive());
}

TEST(ParticleEffectTest, ParticlesNeverExceedTheEmittersCapacity) {
    ParticleEffectDef def = Burst(10, 5);
    def.emitters[0].maxParticles = 16;
    ParticleEffect effect(def);
    // Five bursts ask for 50 particles with no update between them, so none dies to make room and
    // only the limit of 16 can hold the count down.
    for (int i = 0; i < 5; ++i) {
        effect.Play();
    }
    EXPECT_EQ(effect.ParticleCount(), 16);
}

TEST(ParticleEffectTest, LocalSpaceParticlesMoveWithTheEffect) {
    ParticleEffectDef def = Burst(1, 5);
    def.emitters[0].localSpace = true;
    def.emitters[0].speed = {0, 0};
    ParticleEffect effect(def);
    effect.Play();
    // Moved after the burst was born and with speed 0, so the particle can only reach y = 7 by
    // following the effect.
    effect.SetPosition({0, 7, 0});
    EffectBatch batch;
    effect.Emit(batch, {1, 0, 0}, {0, 1, 0});
    // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre whatever its
    // size or rotation.
    const glm::vec3 centre = (batch.Vertices()[0].position + batch.Vertices()[2].position) * 0.5f;
    EXPECT_NEAR(centre.y, 7, 1e-4f);
}

TEST(ParticleEffectTest, ContentEffectsLoadAndBadOnesNameTheirPath) {
    ParticleEffectLibrary library;
    std::string error;
    ASSERT_TRUE(
        Testing::Loaded(library.Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "render/effects.json")));
    for (const char* name :
         {"stone_burst", "arrow_hit", "blow", "projectile_created", "win_celebration", "buff"}) {
        EXPECT_NE(library.Find(name), nullptr) << name;
    }

    const Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "bad_effects.json";
    // Each case holds a document, the path of the faulty value, the expectation the message must
    // state and the offending text as found.
    const Testing::ContentFault cases[] = {
        {R"({"effects": {"x": {"emitters": [{"lifetime": [2, 1]}]}}})", "/effects/x/emitters/0/lifetime",
         "min no higher than max", "[2,1]"},
        {R"({"effects": {"x": {"emitters": [{"shape": "heart"}]}}})", "/effects/x/emitters/0/shape",
         "one of solid, soft", "\"heart\""},
        {R"({"effects": {"x": {"emitters": [{"burst": 100, "maxParticles": 10}]}}})",
         "/effects/x/emitters/0/maxParticles", "room for a whole burst (100 particles)", "10"},
        {R"({"effects": {"x": {"emitters": [{"startColour": "#fff"}]}}})",
         "/effects/x/emitters/0/startColour", "a known member", "\"startColour\""},
        {R"({"effects": {"x": {"emitters": [{"rate": 1e999}]}}})", "/effects/x/emitters/0/rate",
         "a number within the range", "1e999"},
        {R"({"effects": {"x": {"emitters": []}}})", "/effects/x/emitters", "a list of at least one element"},
    };
    Testing::ExpectFaults(cases, file.string(), [&](const char* text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << text;
        ParticleEffectLibrary bad;
        return bad.Load(file);
    });
}

} // namespace
} // namespace Engine
