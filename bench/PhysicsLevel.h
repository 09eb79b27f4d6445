#pragma once

// The loaded level the platform benchmarks run in: the engine's largest fixture scene (EngineArena,
// 60 x 60 m with rocks, pillars, terraces and the door) read from content/, with physics installed.

#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Bench {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A runtime with physics and navigation installed and the arena scene loaded (its mesh baked).
struct PhysicsLevel {
    Engine::Runtime runtime;
    Engine::ContentLibrary library;

    PhysicsLevel() {
        Engine::Log::SetConsoleEnabled(false);
        namespace fs = std::filesystem;
        const fs::path content = SLINGSHOT_CONTENT_DIR;
        auto physics = Engine::PhysicsSettings::Load(content / "physics.json", "physics.json");
        if (!physics)
            throw std::runtime_error(physics.Err().Text());
        library.SetPhysics(*physics);
        Engine::PhysicsWorld::Install(runtime, *physics);
        Engine::NavMesh::Install(runtime);
        for (const auto& entry : fs::directory_iterator(content / "templates" / "engine"))
            if (auto added = library.AddTemplate(entry.path().stem().string(), ReadText(entry.path()));
                !added)
                throw std::runtime_error(added.Err().Text());
        if (auto added = library.AddScene("EngineArena", ReadText(content / "scenes" / "EngineArena.json"));
            !added)
            throw std::runtime_error(added.Err().Text());
        library.RegisterScenes(runtime.Scenes());
        runtime.Scenes().LoadScene("EngineArena");
        runtime.Frame(0, 0, false);
    }
    Engine::Scene& Scene() { return runtime.Scenes().Active(); }
    Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(Scene()); }
    Engine::NavMesh& Nav() { return Engine::NavMesh::Of(Scene()); }
};

/// Thread CPU time in seconds (the runner reports CPU time).
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr double frameSeconds = 1.0 / 60; ///< The frame every platform figure is a share of.

} // namespace Bench
