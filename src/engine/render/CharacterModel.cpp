/*
 * Builds a character's skinned mesh and skeleton from a variant made of simple shapes. Build makes
 * the humanoid skeleton, poses it, appends the mount's bones if there is one, and only then takes
 * the rest matrices. AddPart places each part by its bone's rest matrix and binds it to that one
 * bone. The inverse rest matrices come from the same set, so mesh, skeleton and inverses agree
 * only while that order is kept.
 */
#include "engine/render/CharacterModel.h"

#include "engine/render/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// One row of the rest skeleton; a parent of kRoot marks the bone without a parent.
struct BoneRest {
    HumanBone bone;
    HumanBone parent;
    glm::vec3 position; // metres from the parent at scale 1
};

// Friendly proportions: a big head and short limbs read well from the slingshot's distance.
constexpr HumanBone kRoot = HumanBone::Count;
constexpr BoneRest kHumanoid[] = {
    {HumanBone::Hips, kRoot, {0, 0.78f, 0}},
    {HumanBone::Spine, HumanBone::Hips, {0, 0.1f, 0}},
    {HumanBone::Chest, HumanBone::Spine, {0, 0.2f, 0}},
    {HumanBone::Head, HumanBone::Chest, {0, 0.3f, 0}},
    {HumanBone::LeftUpperArm, HumanBone::Chest, {-0.25f, 0.22f, 0}},
    {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm, {0, -0.26f, 0}},
    {HumanBone::LeftHand, HumanBone::LeftLowerArm, {0, -0.24f, 0}},
    {HumanBone::RightUpperArm, HumanBone::Chest, {0.25f, 0.22f, 0}},
    {HumanBone::RightLowerArm, HumanBone::RightUpperArm, {0, -0.26f, 0}},
    {HumanBone::RightHand, HumanBone::RightLowerArm, {0, -0.24f, 0}},
    {HumanBone::LeftUpperLeg, HumanBone::Hips, {-0.11f, -0.04f, 0}},
    {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, {0, -0.35f, 0}},
    {HumanBone::LeftFoot, HumanBone::LeftLowerLeg, {0, -0.33f, 0}},
    {HumanBone::RightUpperLeg, HumanBone::Hips, {0.11f, -0.04f, 0}},
    {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg, {0, -0.35f, 0}},
    {HumanBone::RightFoot, HumanBone::RightLowerLeg, {0, -0.33f, 0}},
};

// Small parts (hands, eyes, pads), and every part far away, show no more than an icosahedron's facets.
const MeshData& UnitShape(ModelPart::Shape shape, float size, CharacterModel::Detail detail) {
    const bool far = detail == CharacterModel::Detail::Far;
    // Built on the first call and shared afterwards. They measure 1 across, so AddPart can scale
    // them directly by a part's size.
    static const MeshData kBox = Shapes::Box({1, 1, 1});
    static const MeshData kSphere = Shapes::Sphere(0.5f, 1);
    static const MeshData kSmallSphere = Shapes::Sphere(0.5f, 0);
    static const MeshData kCylinder = Shapes::Cylinder(0.5f, 1, 8);
    static const MeshData kFarCylinder = Shapes::Cylinder(0.5f, 1, 5);
    static const MeshData kCone = Shapes::Cone(0.5f, 1, 8);
    static const MeshData kFarCone = Shapes::Cone(0.5f, 1, 5);
    switch (shape) {
    case ModelPart::Shape::Sphere:
        // `size` is the largest side after the variant's scale: a 0.3 sphere at scale 0.8 is 0.24
        // and gets the coarse mesh even up close.
        return size < 0.25f || far ? kSmallSphere : kSphere;
    case ModelPart::Shape::Cylinder:
        return far ? kFarCylinder : kCylinder;
    case ModelPart::Shape::Cone:
        return far ? kFarCone : kCone;
    default:
        return kBox;
    }
}

// Swaps the side at the start of the name: "LeftHand" gives "RightHand". A name without a side,
// such as "Head", comes back as it is, so a mirrored eye stays on the head and only its offset
// changes sides.
std::string MirroredBone(const std::string& bone) {
    if (bone.rfind("Left", 0) == 0) {
        return "Right" + bone.substr(4);
    }
    if (bone.rfind("Right", 0) == 0) {
        return "Left" + bone.substr(5);
    }
    return bone;
}

void AddPart(CharacterModel& model, const std::vector<glm::mat4>& rest, const ModelPart& part, float scale,
             CharacterModel::Detail detail) {
    const int bone = model.skeleton.Find(part.bone);
    if (bone < 0) {
        return; // the loader has checked every bone name; a mount part without its mount has none
    }
    // Read from right to left: the part is turned about its own centre, moved by its offset in the
    // bone's frame, then carried to the bone's place in the model. Sizing is multiplied in further
    // right, so it comes first.
    const glm::mat4 place = rest[static_cast<std::size_t>(bone)] *
                            glm::translate(glm::mat4(1), part.offset * scale) *
                            glm::mat4_cast(glm::quat(glm::radians(part.rotation)));
    // Taken before the append: it marks where this part's vertices start, so that painting and
    // binding leave earlier parts alone.
    const std::size_t first = model.mesh.vertices.size();
    const glm::vec3 size = part.size * scale;
    if (part.shape == ModelPart::Shape::Capsule) {
        // Scaling a capsule would squash its caps: build it to size, stretch only its depth.
        const float radius = size.x * 0.5f;
        const bool far = detail == CharacterModel::Detail::Far;
        // The height never goes below the width, or the two caps would not fit. A size of (0.2,
        // 0.5, 0.1) gives radius 0.1, height 0.5 and a depth factor of 0.1 / 0.2 = 0.5.
        const MeshData capsule = Shapes::Capsule(radius, glm::max(size.y, size.x), far ? 4 : 6, far ? 1 : 2);
        model.mesh.Append(capsule, place * glm::scale(glm::mat4(1), {1, 1, size.z / size.x}));
    } else {
        const float largest = glm::max(size.x, glm::max(size.y, size.z));
        model.mesh.Append(UnitShape(part.shape, largest, detail), place * glm::scale(glm::mat4(1), size));
    }
    model.mesh.Paint(part.color, first);
    model.mesh.BindToBone(bone, first);
}

} // namespace

// Bones come out in table order, so a HumanBone value is also an index; -1 stands for no parent.
Skeleton CharacterModel::HumanoidSkeleton(float scale) {
    Skeleton skeleton;
    for (const BoneRest& rest : kHumanoid) {
        const int parent = rest.parent == kRoot ? -1 : static_cast<int>(rest.parent);
        skeleton.bones.push_back(
            {std::string(HumanBoneName(rest.bone)), parent, rest.position * scale, {1, 0, 0, 0}});
    }
    return skeleton;
}

CharacterModel CharacterModel::Build(const CharacterVariant& variant, Detail detail) {
    CharacterModel model;
    const float scale = variant.scale;
    model.skeleton = HumanoidSkeleton(scale);
    // Done before the mount's bones are added, so a pose can reach only human bones; names that
    // are not found are skipped.
    for (const auto& [bone, euler] : variant.pose) {
        const int index = model.skeleton.Find(bone);
        if (index >= 0) {
            model.skeleton.bones[static_cast<std::size_t>(index)].localRotation =
                glm::quat(glm::radians(euler));
        }
    }
    if (variant.mount) {
        const int humanCount = static_cast<int>(model.skeleton.bones.size());
        // Bone 0 is the hips, the root of the rider. The saddle replaces their standing height,
        // and the rest of the body follows.
        model.skeleton.bones[0].localPosition = variant.mount->saddle * scale;
        // Each bone is copied, so the variant stays unchanged. Parents are indices within the
        // mount and move up by the 16 human bones: parent 0 becomes 16, while a mount root keeps
        // -1.
        for (SkeletonBone bone : variant.mount->bones) {
            bone.parent = bone.parent < 0 ? -1 : bone.parent + humanCount;
            bone.localPosition *= scale;
            model.skeleton.bones.push_back(bone);
        }
    }
    // Needs the final pose, saddle and mount bones; a bone changed after this would no longer
    // match the parts placed on it.
    const std::vector<glm::mat4> rest = model.skeleton.RestModelMatrices();
    auto add = [&](const ModelPart& part) {
        AddPart(model, rest, part, scale, detail);
        if (part.mirror) {
            ModelPart mirrored = part;
            mirrored.bone = MirroredBone(part.bone);
            // Reflecting across x = 0 reverses turns about y and z but not about x: offset (0.1,
            // 0.2, 0) with rotation (10, 20, 30) becomes (-0.1, 0.2, 0) with (10, -20, -30).
            mirrored.offset.x = -part.offset.x;
            mirrored.rotation.y = -part.rotation.y;
            mirrored.rotation.z = -part.rotation.z;
            AddPart(model, rest, mirrored, scale, detail);
        }
    };
    for (const ModelPart& part : variant.parts) {
        add(part);
    }
    if (variant.mount) {
        for (const ModelPart& part : variant.mount->parts) {
            add(part);
        }
    }
    // One inverse per bone, in bone order. It takes a vertex from model space into its bone's
    // space, where skinning can apply the bone's current matrix.
    for (const glm::mat4& matrix : rest) {
        model.inverseRest.push_back(glm::inverse(matrix));
    }
    // Characters carry no texture: without uvs neighbouring faces share their corners, which
    // cuts the vertices to skin several times over.
    for (MeshVertex& vertex : model.mesh.vertices) {
        vertex.uv = {0, 0};
    }
    // Has to follow the loop above, since differing uvs would keep corners apart.
    model.mesh.Weld();
    return model;
}

} // namespace Engine
