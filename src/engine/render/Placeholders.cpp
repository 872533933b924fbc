// Placeholder builders. Meshes are made once and shared, so every figure's parts batch together.
#include "engine/render/Placeholders.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"

namespace engine::placeholder {
namespace {

// Builds small trees of GameObjects whose renderers all draw from one shared set of meshes. Each
// public builder makes a root with Root, then hangs pieces under it or puts a renderer on the root
// itself; Part does the usual step of child plus renderer. Lengths and thicknesses go into the
// renderer's localOffset and not into the object's transform, so child objects do not inherit a
// stretch. Meshes() makes the set on its first call and later calls hand out the same pointers.
struct SharedMeshes {
    // Half of the 0.30 length is the 0.15 by which BuildFigure lowers the capsule to put its top
    // at the joint, so the two change together.
    MeshPtr limb = meshes::Capsule(0.07f, 0.30f, 6);
    MeshPtr torso = meshes::Capsule(0.16f, 0.46f, 8);
    MeshPtr head = meshes::Sphere(0.13f, 8);
    // Unit extents: the scale given in localOffset is then the drawn size in world units. The
    // plane and disc work the same way, the disc's x and z scale being its diameter.
    MeshPtr box = meshes::Box(Vector3(1.0f));
    MeshPtr plane = meshes::Plane(1.0f, 1.0f);
    MeshPtr disc = meshes::Cylinder(0.5f, 1.0f, 24);
    MeshPtr ladle = meshes::Ladle();
};

// Sharing the pointers keeps one Mesh Id for each shape, which is what the renderer keys its
// uploaded copy by.
const SharedMeshes& Meshes() {
    static const SharedMeshes shared;
    return shared;
}

// The offset moves only the drawn mesh, not the joint at `local`, and the returned child can be
// the parent of the next Part.
GameObject& Part(GameObject& parent, const char* name, const Vector3& local, const MeshPtr& mesh, const Vector4& color,
                 const Matrix4& offset = Matrix4(1.0f)) {
    GameObject& o = parent.CreateChild(name);
    o.transform.SetLocalPosition(local);
    auto& r = o.AddComponent<MeshRenderer>(mesh, Material{color, nullptr, false});
    r.localOffset = offset;
    return o;
}

GameObject& Root(Scene& scene, const char* name, const Vector3& position) {
    GameObject& o = scene.CreateGameObject(name);
    o.transform.SetPosition(position);
    return o;
}

}  // namespace

// Heights add up down the tree: the hips are at 0.56, the knee at 0.56 - 0.28 = 0.28, and the
// lower leg's 0.30 capsule reaches the ground from there.
GameObject& BuildFigure(Scene& scene, const Vector3& feet, float yawDegrees, const Vector4& skin) {
    const SharedMeshes& m = Meshes();
    GameObject& root = Root(scene, "Figure", feet);
    root.transform.SetRotation(EulerDegrees(0.0f, yawDegrees, 0.0f));
    root.AddComponent<BlobShadow>().radius = 0.35f;
    // Clothes a shade darker than the skin keep limbs apart from the body at small sizes.
    const Vector4 clothes(Vector3(skin) * 0.75f, skin.a);
    // Limb bones sit at their joint; the capsule hangs below it.
    const Matrix4 hang = glm::translate(Matrix4(1.0f), Vector3(0.0f, -0.15f, 0.0f));
    GameObject& hips = Part(root, "Hips", {0.0f, 0.56f, 0.0f}, m.torso, clothes,
                            glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.2f, 0.0f)));
    // A bone without a renderer: the torso is drawn by the hips, so turning the spine moves the
    // head and arms but not the torso.
    GameObject& spine = hips.CreateChild("Spine");
    spine.transform.SetLocalPosition({0.0f, 0.34f, 0.0f});
    Part(spine, "Head", {0.0f, 0.2f, 0.0f}, m.head, skin);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        GameObject& upperArm = Part(spine, left ? "UpperArm.L" : "UpperArm.R", {0.2f * side, 0.0f, 0.0f}, m.limb, clothes, hang);
        // The sign follows the side, which mirrors the tilt; the lower arm is a child and takes it
        // over.
        upperArm.transform.SetLocalRotation(EulerDegrees(0.0f, 0.0f, 12.0f * side));
        // 0.28 is a little less than the capsule's 0.30, so the two pieces overlap at the elbow
        // and leave no gap.
        Part(upperArm, left ? "LowerArm.L" : "LowerArm.R", {0.0f, -0.28f, 0.0f}, m.limb, skin, hang);
        GameObject& upperLeg = Part(hips, left ? "UpperLeg.L" : "UpperLeg.R", {0.08f * side, 0.0f, 0.0f}, m.limb, clothes, hang);
        Part(upperLeg, left ? "LowerLeg.L" : "LowerLeg.R", {0.0f, -0.28f, 0.0f}, m.limb, clothes, hang);
    }
    return root;
}

GameObject& BuildLadle(Scene& scene, const Vector3& position, const Vector4& color) {
    GameObject& root = Root(scene, "Ladle", position);
    root.AddComponent<MeshRenderer>(Meshes().ladle, Material{color, nullptr, false});
    root.AddComponent<BlobShadow>().radius = 1.8f;
    return root;
}

GameObject& BuildField(Scene& scene, float width, float depth) {
    const SharedMeshes& m = Meshes();
    GameObject& root = Root(scene, "Field", {0.0f, 0.0f, 0.0f});
    Part(root, "Ground", {0.0f, 0.0f, 0.0f}, m.plane, colors::kField,
         glm::scale(Matrix4(1.0f), Vector3(width, 1.0f, depth)));
    // The borders are a painted kerb, lower than the ladle's floor (0.06 above the ground): the
    // ladle glides over them on its way onto the field and at its sides, and a raised rim would
    // show through the bowl.
    const float t = 0.3f;
    const float h = 0.05f;
    // For a 10 by 6 field the two long bars are 10.6 wide and cover z from 3.0 to 3.3 on either
    // side; the other two are 6 long and fit between them, so no corner is covered twice.
    const struct {
        Vector3 centre;
        Vector3 size;
    } borders[] = {{{0, h / 2, depth / 2 + t / 2}, {width + 2 * t, h, t}},
                   {{0, h / 2, -depth / 2 - t / 2}, {width + 2 * t, h, t}},
                   {{width / 2 + t / 2, h / 2, 0}, {t, h, depth}},
                   {{-width / 2 - t / 2, h / 2, 0}, {t, h, depth}}};
    for (const auto& b : borders) {
        Part(root, "Border", b.centre, m.box, colors::kBorder, glm::scale(Matrix4(1.0f), b.size));
    }
    return root;
}

GameObject& BuildExit(Scene& scene, const Vector3& position) {
    const SharedMeshes& m = Meshes();
    GameObject& root = Root(scene, "Exit", position);
    Part(root, "Pad", {0.0f, 0.01f, 0.0f}, m.box, colors::kExit, glm::scale(Matrix4(1.0f), Vector3(2.0f, 0.02f, 1.0f)));
    for (float side : {-1.0f, 1.0f}) {
        Part(root, "Post", {1.0f * side, 0.6f, 0.0f}, m.box, colors::kExit, glm::scale(Matrix4(1.0f), Vector3(0.15f, 1.2f, 0.15f)));
    }
    // 2.15 is the 2.0 between the post centres plus one post width of 0.15, so the lintel ends
    // flush with the posts' outer faces.
    Part(root, "Lintel", {0.0f, 1.2f, 0.0f}, m.box, colors::kExit, glm::scale(Matrix4(1.0f), Vector3(2.15f, 0.15f, 0.15f)));
    return root;
}

GameObject& BuildTarget(Scene& scene, const Vector3& position) {
    const SharedMeshes& m = Meshes();
    GameObject& root = Root(scene, "Target", position);
    auto& ring = root.CreateChild("Ring");
    ring.AddComponent<MeshRenderer>(m.disc, Material{colors::kTarget, nullptr, true}).localOffset =
        glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.02f, 0.0f)), Vector3(2.6f, 0.04f, 2.6f));
    // The core spans heights 0.03 to 0.07 and the ring 0.00 to 0.04, so the core's top shows above
    // the ring and does not fight it for depth.
    auto& core = root.CreateChild("Core");
    core.AddComponent<MeshRenderer>(m.disc, Material{{1.0f, 0.6f, 0.1f, 1.0f}, nullptr, true}).localOffset =
        glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.05f, 0.0f)), Vector3(1.6f, 0.04f, 1.6f));
    return root;
}

// `position` is the middle of the base: a size.y of 3 lifts the box by 1.5. `deadly` changes only
// the name and colour here.
GameObject& BuildObstacle(Scene& scene, const Vector3& position, const Vector3& size, bool deadly) {
    GameObject& root = Root(scene, deadly ? "DeadlyObstacle" : "Obstacle", position);
    root.AddComponent<MeshRenderer>(Meshes().box, Material{deadly ? colors::kDeadly : colors::kObstacle, nullptr, false})
        .localOffset = glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.0f, size.y * 0.5f, 0.0f)), size);
    return root;
}

}  // namespace engine::placeholder
