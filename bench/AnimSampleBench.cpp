// 100 humanoids animated for one frame: the shipped soldier controller walking, against a baseline
// that only writes every bone's local transform (what posing costs without sampling or state
// machines). The allocation counter checks that a warm frame allocates nothing.
// Frame100 adds what the rest of a frame asks of the posed skeletons: every bone's world position,
// rotation and matrix once (rag-doll bodies, objects held in a hand, bars over a head), against the
// same posing baseline.

#include "AllocationCount.h"
#include "Figures.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParameterId.h"
#include "engine/render/CharacterModel.h"
#include "engine/scene/SceneObject.h"

#include <cstdio>
#include <vector>

namespace {

using namespace Bench;

constexpr int CharacterCount = 100;
constexpr float Dt = 1.0f / 60;

struct Crowd {
    Crowd() {
        if (auto loaded = world.LoadContent(SLINGSHOT_CONTENT_DIR); !loaded)
            std::fprintf(stderr, "%s\n", loaded.Err().Text().c_str());
        const Engine::Skeleton skeleton = Engine::CharacterModel::HumanoidSkeleton(1);
        for (int i = 0; i < CharacterCount; ++i) {
            Engine::SceneObject& root = runtime.Scenes().CreateObject("Soldier");
            std::vector<Engine::SceneObject*> made;
            for (const Engine::SkeletonBone& bone : skeleton.bones) {
                Engine::SceneObject* parent = bone.parent >= 0 ? made[std::size_t(bone.parent)] : &root;
                made.push_back(&runtime.Scenes().CreateObject(bone.name, parent));
                made.back()->SetLocalPosition(bone.localPosition);
                bones.push_back(made.back());
            }
            roots.push_back(&root);
        }
    }
    Engine::Runtime runtime;
    Engine::AnimationWorld& world = Engine::AnimationWorld::Install(runtime);
    std::vector<Engine::SceneObject*> roots;
    std::vector<Engine::SceneObject*> bones;
};

void AnimSampleBaseline(benchmark::State& state) {
    Crowd crowd;
    float t = 0;
    for (auto _ : state) {
        t += Dt;
        for (Engine::SceneObject* bone : crowd.bones) {
            bone->SetLocalRotation(glm::angleAxis(t, glm::vec3(1, 0, 0)));
            bone->SetLocalPosition(bone->LocalPosition());
        }
    }
}

void Walk(Crowd& crowd) {
    for (Engine::SceneObject* root : crowd.roots) {
        auto& animator =
            root->AddBehaviour<Engine::Animator>(crowd.world.Library().FindController("Soldier"));
        animator.SetBool(Engine::ParameterId("isWalk"), true);
    }
    crowd.world.Update(Dt); // warm: binds the bones, enters the walk
    crowd.world.Update(Dt);
}

void AnimSampleWalk(benchmark::State& state) {
    Crowd crowd;
    Walk(crowd);
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        crowd.world.Update(Dt);
    }
    SetCounter(state, "allocations", double(AllocationCount() - before), "per frame");
}

void AnimFrameWalk(benchmark::State& state) {
    Crowd crowd;
    Walk(crowd);
    for (auto _ : state) {
        crowd.world.Update(Dt);
        for (Engine::SceneObject* bone : crowd.bones) {
            benchmark::DoNotOptimize(bone->Position());
            benchmark::DoNotOptimize(bone->Rotation());
            benchmark::DoNotOptimize(bone->LocalToWorld());
        }
    }
}

BENCHMARK(AnimSampleBaseline)->Name("Anim/Sample100/Baseline");
BENCHMARK(AnimSampleWalk)->Name("Anim/Sample100/Walk");
BENCHMARK(AnimSampleBaseline)->Name("Anim/Frame100/Baseline");
BENCHMARK(AnimFrameWalk)->Name("Anim/Frame100/Walk");

} // namespace
