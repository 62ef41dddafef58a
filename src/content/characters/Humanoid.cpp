/*
 * Turns a HumanoidLook into a skinned low-polygon body, its bones, the item in its hand and a
 * ragdoll. Skeleton computes the joint positions from the look's proportions; BodyMesh lofts the
 * parts around them, and BuildHumanoid creates scene objects at the same joints, so mesh and bones
 * agree as long as both start from the same proportions. Colours travel as texture coordinates:
 * MakeBodySet stacks one palette block per look in a single texture, and a mesh reads its own
 * block. The order of the Bone values ties together the parent table, the names, the bind poses
 * and the renderer's bone list. BuildHumanoid needs a finished body set with at least one mesh,
 * and AimRig needs the bones it returns.
 */
#include "content/characters/Humanoid.h"

#include <array>
#include <cmath>

#include "engine/animation/Rig.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Texture.h"

namespace Content::Characters {

namespace {

// Indexed by Bone. A parent must come before its children, because BonePath, Skeleton and
// BuildHumanoid walk the bones once in ascending order and read the parent's finished entry. The
// hips name themselves as parent, so those loops treat them as a special case.
constexpr Bone Parents[BoneCount] = {
    Hips,  Hips,      Spine,     Chest, Neck,  // the trunk; the hips are the root
    Chest, UpperArmL, LowerArmL,               // the left arm
    Chest, UpperArmR, LowerArmR,               // the right arm
    Hips,  UpperLegL, LowerLegL,               // the left leg
    Hips,  UpperLegR, LowerLegR,               // the right leg
};
// In the order of Parents. The same strings name the scene objects and form the paths of BonePath,
// so a renamed bone changes in both at once.
const char* const Names[BoneCount] = {
    "Hips",       "Spine",      "Chest",  "Neck", "Head",  // the trunk
    "UpperArm.L", "LowerArm.L", "Hand.L",                  // the left arm
    "UpperArm.R", "LowerArm.R", "Hand.R",                  // the right arm
    "UpperLeg.L", "LowerLeg.L", "Foot.L",                  // the left leg
    "UpperLeg.R", "LowerLeg.R", "Foot.R",                  // the right leg
};

// The palette: one cell of the body's texture per colour, so that one material draws every part.
enum Swatch {
    // The values index the colours array of PaletteTexture, so both lists must keep the same
    // order. Ten are in use and a block of four by four cells has room for sixteen.
    SkinSwatch,
    ShirtSwatch,
    SleeveSwatch,
    PantsSwatch,
    ShoeSwatch,
    GearSwatch,
    AccentSwatch,
    EyeSwatch,
    MetalSwatch,
    SteelSwatch,
    SwatchCount
};
// A cell is four texels wide and is read at its centre, two texels from its edges, so texture
// filtering does not blend in a neighbouring colour.
constexpr int Cell = 4, Columns = 4, BlockSize = Cell * Columns;

/// Where a mesh finds its colours: one block of a texture that stacks the palettes of several looks
/// (a character's skins share one material and differ in the block their mesh reads).
struct Paint {
    int block = 0;
    int blocks = 1;
    // Returns the centre of a swatch's cell. AccentSwatch is 6, so it lies in column 2, row 1: u =
    // (8 + 2) / 16 = 0.625 and, with a single block, v = (4 + 2) / 16 = 0.375. In the second of
    // two blocks v = (16 + 4 + 2) / 32 = 0.6875. The count of blocks must therefore match the
    // texture the mesh is drawn with.
    Vector2 operator()(Swatch s) const {
        const int column = s % Columns, row = s / Columns;
        return {(static_cast<float>(column * Cell) + Cell * 0.5f) / BlockSize,
                (static_cast<float>(block * BlockSize + row * Cell) + Cell * 0.5f) / (BlockSize * blocks)};
    }
};

// Lays the blocks one below the other in the order of the looks, matching the v that Paint
// computes for the same block number. Cells beyond the last swatch are not written, and no mesh
// reads them.
std::shared_ptr<Texture> PaletteTexture(const std::vector<HumanoidLook>& looks) {
    auto texture = std::make_shared<Texture>(BlockSize, BlockSize * static_cast<int>(looks.size()));
    for (std::size_t block = 0; block < looks.size(); ++block) {
        const HumanoidLook& look = looks[block];
        // In the order of Swatch. The last two, metal and steel, are fixed and so look the same
        // for every character.
        const Color colours[SwatchCount] = {
            look.skin, look.shirt,  look.sleeves, look.pants,           look.shoes,
            look.gear, look.accent, look.eyes,    Color::Rgb(0x2b2f38), Color::Rgb(0x9aa3b5)};
        for (int s = 0; s < SwatchCount; ++s) {
            const int x0 = (s % Columns) * Cell, y0 = static_cast<int>(block) * BlockSize + (s / Columns) * Cell;
            for (int y = y0; y < y0 + Cell; ++y)
                for (int x = x0; x < x0 + Cell; ++x) {
                    // Four bytes a pixel, rows one after another from the top of the array.
                    std::uint8_t* px = &texture->pixels[static_cast<std::size_t>(y * texture->width + x) * 4];
                    const Color& c = colours[s];
                    // Clamped before the conversion, since a channel outside 0 to 1 would not fit
                    // in a byte.
                    px[0] = static_cast<std::uint8_t>(std::lround(Math::Clamp01(c.r) * 255));
                    px[1] = static_cast<std::uint8_t>(std::lround(Math::Clamp01(c.g) * 255));
                    px[2] = static_cast<std::uint8_t>(std::lround(Math::Clamp01(c.b) * 255));
                    px[3] = 255;
                }
        }
    }
    return texture;
}

/// How a ring of vertices follows the skeleton: one bone, or two shared at a joint.
struct Weights {
    int bone;
    // A negative index means that the ring follows one bone alone; otherwise otherWeight is the
    // share of this second bone, and the first gets the rest.
    int other = -1;
    float otherWeight = 0;
};

/// A cross-section of a part: an ellipse of `half` around `centre`, square to the part's run.
struct Ring {
    Vector3 centre;
    Vector2 half;
    Weights weights;
};

// Keeps the five vertex arrays the same length. The weights add up to one: a ring given as upper
// leg with 0.35 of the hips is stored as 0.65 and 0.35. Unused slots name bone 0 at weight zero,
// which has no effect.
void AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv, const Weights& w) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    if (w.other >= 0 && w.otherWeight > 0) {
        m.boneIndices.push_back({w.bone, w.other, 0, 0});
        m.boneWeights.push_back({1 - w.otherWeight, w.otherWeight, 0, 0});
    } else {
        m.boneIndices.push_back({w.bone, 0, 0, 0});
        m.boneWeights.push_back({1, 0, 0, 0});
    }
}

/// Two directions square to `along`, for laying out a ring.
void Frame(Vector3 along, Vector3& u, Vector3& v) {
    const Vector3 d = Math::Normalized(along);
    // Starts from the x axis, or from z when the part runs nearly along x, as the next step would
    // otherwise leave almost nothing. Taking away the share along d squares it up. For an upright
    // part u is then x and v is z, so a ring's half is width and depth; for a part running forward
    // it is width and height.
    u = std::abs(d.x) > 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
    u = Math::Normalized(u - d * Math::Dot(u, d));
    v = Math::Normalized(glm::cross(d, u));
}

/// A faceted part through its rings, flat-shaded, with caps at both ends: the low-polygon look.
void Loft(Mesh& m, const std::vector<Ring>& rings, int sides, Vector2 uv) {
    // Needs at least two rings with different centres, because a ring's direction comes from the
    // step to its neighbour. The last ring has no next one and uses the step that leads to it.
    const std::size_t n = rings.size();
    std::vector<std::vector<Vector3>> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 along = i + 1 < n ? rings[i + 1].centre - rings[i].centre : rings[i].centre - rings[i - 1].centre;
        Vector3 u, v;
        Frame(along, u, v);
        for (int k = 0; k < sides; ++k) {
            // The half step turns the ring so that a flat side faces front instead of an edge.
            // With four sides the corners lie at 45 degrees, so a box's faces stand at about 0.71
            // of the given half: 0.1 gives a face 0.071 from the centre.
            const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
            points[i].push_back(rings[i].centre + u * std::cos(a) * rings[i].half.x +
                                v * std::sin(a) * rings[i].half.y);
        }
    }
    // Corners a and d belong to the first ring and b and c to the second, hence the two sets of
    // weights. The four vertices are not shared with the next quad, because flat shading needs a
    // normal of its own for each facet.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Weights& wa, const Weights& wb, Vector3 inside) {
        Vector3 normal = glm::cross(c - a, d - b);
        // A quad shrunk to a line or a point has no direction to normalise, so it is left out.
        if (Math::Length(normal) < 1e-9f) return;
        normal = Math::Normalized(normal);
        // The point inside the part decides which way is out, so callers may list rings in either
        // direction. This turns the normal alone; the order of the indices stays as it is.
        if (Math::Dot(normal, (a + b + c + d) * 0.25f - inside) < 0) normal = -normal;
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        AddVertex(m, a, normal, uv, wa);
        AddVertex(m, b, normal, uv, wb);
        AddVertex(m, c, normal, uv, wb);
        AddVertex(m, d, normal, uv, wa);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k) {
            // The last side wraps round to the first point and closes the ring.
            const int k1 = (k + 1) % sides;
            quad(points[i][k], points[i + 1][k], points[i + 1][k1], points[i][k1], rings[i].weights,
                 rings[i + 1].weights, (rings[i].centre + rings[i + 1].centre) * 0.5f);
        }
    // Closes an end with a fan around the ring's centre. It adds its own vertices, as the side
    // facets hold other normals at the same points. A head of four rings and eight sides comes to
    // 3 * 8 * 4 = 96 vertices for the sides and 2 * 9 = 18 for the caps. A ring of no width or
    // depth needs no cap.
    auto cap = [&](std::size_t i, Vector3 outward) {
        if (rings[i].half.x <= 0 || rings[i].half.y <= 0) return;
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        AddVertex(m, rings[i].centre, outward, uv, rings[i].weights);
        for (const Vector3& p : points[i]) AddVertex(m, p, outward, uv, rings[i].weights);
        for (int k = 0; k < sides; ++k)
            m.indices.insert(m.indices.end(), {base, base + 1 + static_cast<std::uint32_t>(k),
                                               base + 1 + static_cast<std::uint32_t>((k + 1) % sides)});
    };
    // Outward at an end is the direction away from the neighbouring ring.
    cap(0, Math::Normalized(rings[0].centre - rings[1].centre));
    cap(n - 1, Math::Normalized(rings[n - 1].centre - rings[n - 2].centre));
}

/// A box of one bone, for shoes, hands, gear and the like.
void Block(Mesh& m, Vector3 from, Vector3 to, Vector2 half, int bone, Vector2 uv) {
    // Both rings follow the one bone fully, so a block stays rigid when joints bend.
    Loft(m, {{from, half, {bone}}, {to, half, {bone}}}, 4, uv);
}

Vector3 Mirror(Vector3 p) { return {-p.x, p.y, p.z}; }

/// The item in the right hand, in the hand's own space: it points along the arm (-y), so that an arm held
/// forward aims it forward. Returns the point at its far end.
Vector3 ItemMesh(Mesh& m, HandItem item, float s, const Paint& p) {
    // The measures scale with s, the look's height. Vertices name bone 0, but BuildHumanoid throws
    // those indices away and draws the item as a plain mesh, so the number has no effect there.
    switch (item) {
        case HandItem::Pistol:
            Block(m, {0, 0.03f * s, -0.02f * s}, {0, -0.09f * s, 0.01f * s}, {0.022f * s, 0.03f * s}, 0,
                  p(MetalSwatch));
            Block(m, {0, -0.02f * s, 0.04f * s}, {0, -0.28f * s, 0.04f * s}, {0.028f * s, 0.04f * s}, 0,
                  p(MetalSwatch));
            Block(m, {0, -0.28f * s, 0.04f * s}, {0, -0.31f * s, 0.04f * s}, {0.018f * s, 0.025f * s}, 0,
                  p(SteelSwatch));
            // Just past the barrel's end at -0.31, so that the muzzle lies clear of the mesh.
            return {0, -0.32f * s, 0.04f * s};
        case HandItem::Pipe:
            Loft(m,
                 {{{0, 0.08f * s, 0}, {0.03f * s, 0.03f * s}, {0}}, {{0, -0.6f * s, 0}, {0.03f * s, 0.03f * s}, {0}}},
                 6, p(SteelSwatch));
            Block(m, {0, -0.52f * s, 0}, {0, -0.64f * s, 0}, {0.05f * s, 0.05f * s}, 0, p(MetalSwatch));
            return {0, -0.64f * s, 0};
        case HandItem::Blade:
            Block(m, {0, 0.05f * s, 0}, {0, -0.06f * s, 0}, {0.02f * s, 0.025f * s}, 0, p(GearSwatch));
            Loft(m,
                 {{{0, -0.06f * s, 0.01f * s}, {0.008f * s, 0.05f * s}, {0}},
                  {{0, -0.4f * s, 0.02f * s}, {0.006f * s, 0.04f * s}, {0}},
                  {{0, -0.46f * s, 0.0f}, {0.002f * s, 0.004f * s}, {0}}},
                 4, p(SteelSwatch));
            return {0, -0.46f * s, 0};
        case HandItem::Detonator:
            Block(m, {0, 0.02f * s, 0}, {0, -0.1f * s, 0}, {0.035f * s, 0.03f * s}, 0, p(MetalSwatch));
            Block(m, {0, -0.1f * s, 0}, {0, -0.13f * s, 0}, {0.015f * s, 0.015f * s}, 0, p(AccentSwatch));
            return {0, -0.13f * s, 0};
    }
    // Reached for an item without a case: the mesh stays empty and the muzzle then sits at the
    // item's origin.
    return {0, 0, 0};
}

}  // namespace

// Gives the path from the root object's child down to the bone, such as
// Hips/Spine/Chest/UpperArm.L for the left upper arm. The paths are built once, each from its
// parent's, and the returned reference stays valid.
const std::string& BonePath(Bone bone) {
    static const std::array<std::string, BoneCount> paths = [] {
        std::array<std::string, BoneCount> p;
        for (int b = 0; b < BoneCount; ++b) p[b] = b == Hips ? Names[b] : p[Parents[b]] + "/" + Names[b];
        return p;
    }();
    return paths[bone];
}

// Fills offset, a joint's place relative to its parent, and model, its place above the root's
// origin on the ground. Height scales everything, legs and arms scale the limb lengths, and bulk
// moves the shoulders and hip joints apart without changing a length.
Skeleton::Skeleton(const HumanoidLook& look) {
    const float s = look.height, w = look.bulk;
    thigh = 0.42f * s * look.legs;
    shin = 0.41f * s * look.legs;
    upperArm = 0.27f * s * look.arms;
    foreArm = 0.24f * s * look.arms;
    const float ankle = 0.09f * s;
    // Stacking the leg from the ground up keeps the feet on the floor for any leg length. For the
    // runner, height 1.04 and legs 1.1, this is 0.094 + 0.469 + 0.480 = 1.043. The hip joints sit
    // 0.04 s lower than the hips bone, so the foot joint ends at 0.05 s above the ground and not
    // at 0.09 s.
    offset[Hips] = {0, ankle + shin + thigh, 0};
    offset[Spine] = {0, 0.1f * s, 0};
    offset[Chest] = {0, 0.2f * s, 0};
    offset[Neck] = {0, 0.25f * s, 0};
    offset[Head] = {0, 0.08f * s, 0};
    offset[UpperArmR] = {0.19f * s * w, 0.19f * s, 0};
    offset[LowerArmR] = {0, -upperArm, 0};
    offset[HandR] = {0, -foreArm, 0};
    offset[UpperLegR] = {0.1f * s * w, -0.04f * s, 0};
    offset[LowerLegR] = {0, -thigh, 0};
    offset[FootR] = {0, -shin, 0};
    // The left side is copied from the right, so a change above keeps the body symmetrical.
    for (auto [left, right] : {std::pair{UpperArmL, UpperArmR},
                               {LowerArmL, LowerArmR},
                               {HandL, HandR},
                               {UpperLegL, UpperLegR},
                               {LowerLegL, LowerLegR},
                               {FootL, FootR}})
        offset[left] = Mirror(offset[right]);
    // Adds up the offsets along the chain. Rest poses have no rotation, so plain sums are enough;
    // the parent's sum is ready because parents come first.
    for (int b = 0; b < BoneCount; ++b) model[b] = offset[b] + (b == Hips ? Vector3{0, 0, 0} : model[Parents[b]]);
}

// Builds the vertices in the space of the root, standing in the rest pose. Block and blocks have
// to describe the texture that the material will carry, or the parts read another look's colours.
std::shared_ptr<Mesh> BodyMesh(const HumanoidLook& look, int block, int blocks) {
    const Paint p{block, blocks};
    const Skeleton sk(look);
    const float s = look.height, w = look.bulk, g = look.belly, h = look.head;
    auto mesh = std::make_shared<Mesh>();
    Mesh& m = *mesh;
    const Vector3* at = sk.model;

    // Legs and feet, the right one mirrored to the left.
    for (auto [upper, lower, foot, side] :
         {std::tuple{UpperLegR, LowerLegR, FootR, 1.0f}, std::tuple{UpperLegL, LowerLegL, FootL, -1.0f}}) {
        const Vector3 hip = at[upper], knee = at[lower], ankle = at[foot];
        // The top ring reaches a little above the hip joint and takes 0.35 of the hips, so the
        // trouser leg stays joined to the trunk when the leg swings.
        Loft(m,
             {{hip + Vector3{0, 0.05f * s, 0}, {0.1f * s * w, 0.1f * s * w}, {upper, Hips, 0.35f}},
              {Math::Lerp(hip, knee, 0.55f), {0.09f * s * w, 0.09f * s * w}, {upper}},
              {knee, {0.075f * s * w, 0.08f * s * w}, {upper, lower, 0.5f}}},
             6, p(PantsSwatch));
        // The first ring repeats the last one of the thigh in size and weights, so the knee shows
        // no gap when it bends; a change to one needs the same change in the other.
        Loft(m,
             {{knee, {0.075f * s * w, 0.08f * s * w}, {upper, lower, 0.5f}},
              {Math::Lerp(knee, ankle, 0.4f), {0.07f * s * w, 0.075f * s * w}, {lower}},
              {ankle + Vector3{0, 0.03f * s, 0}, {0.055f * s * w, 0.055f * s * w}, {lower}}},
             6, p(PantsSwatch));
        // A shoe: heel to toe, a little turned out.
        const Vector3 heel = {ankle.x, 0.05f * s, -0.07f * s};
        // Side is 1 on the right and -1 on the left, which turns the toes outward on both feet.
        // The shoe runs forward, so its halves are width and height.
        const Vector3 toe = {ankle.x + side * 0.015f * s, 0.045f * s, 0.19f * s};
        Loft(m,
             {{heel, {0.065f * s * w, 0.05f * s}, {foot}},
              {Math::Lerp(heel, toe, 0.6f), {0.07f * s * w, 0.05f * s}, {foot}},
              {toe, {0.06f * s * w, 0.035f * s}, {foot}}},
             4, p(ShoeSwatch));
        // An upright block on the foot bone that fills the space between the shoe and the end of
        // the trouser leg.
        Block(m, {ankle.x, 0.1f * s, -0.02f * s}, {ankle.x, 0.03f * s, -0.02f * s}, {0.06f * s * w, 0.06f * s * w},
              foot, p(ShoeSwatch));
    }

    // Trunk: shorts over the hips, then the shirt up to the shoulders, then the neck.
    const float hips = at[Hips].y, chest = at[Chest].y, shoulder = at[UpperArmR].y;
    // The belly factor widens the waist but not the chest. For the exploder the upper ring is 0.17
    // * 0.9 * 1.35 * 1.4 = 0.289 wide from the middle, against 0.243 at the chest.
    Loft(m,
         {{{0, hips - 0.1f * s, 0}, {0.17f * s * w, 0.11f * s * w}, {Hips}},
          {{0, hips + 0.04f * s, 0}, {0.17f * s * w * g, 0.12f * s * w * g}, {Hips}}},
         8, p(PantsSwatch));
    // The shirt begins at 0.02 s above the hips, below the shorts' upper edge at 0.04 s, so the
    // two overlap. Its rings pass the weight from the hips over the spine to the chest, which lets
    // the trunk bend smoothly.
    Loft(m,
         {{{0, hips + 0.02f * s, 0}, {0.165f * s * w * g, 0.115f * s * w * g}, {Hips, Spine, 0.3f}},
          {{0, at[Spine].y + 0.06f * s, 0.01f * s * g}, {0.17f * s * w * g, 0.13f * s * w * g}, {Spine}},
          {{0, chest + 0.08f * s, 0.005f * s}, {0.2f * s * w, 0.13f * s * w}, {Chest, Spine, 0.25f}},
          {{0, shoulder + 0.03f * s, 0}, {0.19f * s * w, 0.11f * s * w}, {Chest}},
          {{0, shoulder + 0.08f * s, -0.005f * s}, {0.1f * s * w, 0.075f * s}, {Chest, Neck, 0.2f}}},
         8, p(ShirtSwatch));
    // Slightly wider than both shorts and shirt, and tall enough to cover the overlap between
    // them.
    Loft(m,
         {{{0, hips - 0.005f * s, 0}, {0.18f * s * w * g, 0.13f * s * w * g}, {Hips}},
          {{0, hips + 0.055f * s, 0}, {0.178f * s * w * g, 0.128f * s * w * g}, {Hips}}},
         8, p(GearSwatch));  // the belt
    // The neck grows with the head's size and not with the bulk, so that it fits the chin above
    // it.
    Loft(m,
         {{at[Neck] - Vector3{0, 0.02f * s, 0}, {0.055f * s * h, 0.055f * s * h}, {Neck}},
          {at[Head] + Vector3{0, 0.02f * s, 0}, {0.05f * s * h, 0.05f * s * h}, {Neck, Head, 0.5f}}},
         6, p(SkinSwatch));

    // The head: chin, cheeks, crown; eyes on the front.
    const Vector3 head = at[Head];
    // Sizes and offsets of the head scale with this, measured from the head bone at its base, so a
    // larger head grows up and outward and stays on the neck.
    const float hs = s * h;
    Loft(m,
         {{head + Vector3{0, 0.0f, 0.01f * hs}, {0.075f * hs, 0.08f * hs}, {Head}},
          {head + Vector3{0, 0.1f * hs, 0.015f * hs}, {0.11f * hs, 0.115f * hs}, {Head}},
          {head + Vector3{0, 0.2f * hs, 0.005f * hs}, {0.105f * hs, 0.11f * hs}, {Head}},
          {head + Vector3{0, 0.255f * hs, 0}, {0.06f * hs, 0.065f * hs}, {Head}}},
         8, p(SkinSwatch));
    // The eyes start inside the skull at 0.1 and end at 0.125, a little in front of the face,
    // which lies at about 0.117 at their height, all in units of hs. This keeps them visible
    // without sharing a plane with the skin.
    for (float side : {-1.0f, 1.0f})
        Block(m, head + Vector3{side * 0.045f * hs, 0.13f * hs, 0.1f * hs},
              head + Vector3{side * 0.045f * hs, 0.13f * hs, 0.125f * hs}, {0.022f * hs, 0.03f * hs}, Head,
              p(EyeSwatch));
    switch (look.headgear) {
        case Headgear::None: break;
        case Headgear::Helmet:
            // Wider than the skull at the same height, so that the head does not show through; the
            // block after it is the peak over the eyes.
            Loft(m,
                 {{head + Vector3{0, 0.15f * hs, 0}, {0.125f * hs, 0.13f * hs}, {Head}},
                  {head + Vector3{0, 0.24f * hs, -0.005f * hs}, {0.12f * hs, 0.125f * hs}, {Head}},
                  {head + Vector3{0, 0.3f * hs, -0.01f * hs}, {0.07f * hs, 0.075f * hs}, {Head}}},
                 8, p(AccentSwatch));
            Block(m, head + Vector3{0, 0.165f * hs, 0.11f * hs}, head + Vector3{0, 0.165f * hs, 0.16f * hs},
                  {0.11f * hs, 0.012f * hs}, Head, p(AccentSwatch));
            break;
        case Headgear::Hood:
            // The lowest ring gives 0.4 of its weight to the neck, so the hood's hem follows
            // partly when the head turns.
            Loft(m,
                 {{head + Vector3{0, -0.02f * hs, -0.03f * hs}, {0.15f * hs, 0.12f * hs}, {Head, Neck, 0.4f}},
                  {head + Vector3{0, 0.14f * hs, -0.03f * hs}, {0.13f * hs, 0.125f * hs}, {Head}},
                  {head + Vector3{0, 0.27f * hs, -0.04f * hs}, {0.1f * hs, 0.1f * hs}, {Head}},
                  {head + Vector3{0, 0.31f * hs, -0.06f * hs}, {0.03f * hs, 0.03f * hs}, {Head}}},
                 8, p(AccentSwatch));
            break;
        case Headgear::Crest:
            Loft(m,
                 {{head + Vector3{0, 0.2f * hs, 0.1f * hs}, {0.02f * hs, 0.05f * hs}, {Head}},
                  {head + Vector3{0, 0.3f * hs, 0.0f}, {0.025f * hs, 0.09f * hs}, {Head}},
                  {head + Vector3{0, 0.27f * hs, -0.14f * hs}, {0.015f * hs, 0.04f * hs}, {Head}}},
                 4, p(AccentSwatch));
            break;
    }

    // Arms: sleeves to the elbow, forearms, hands.
    for (auto [upper, lower, hand] :
         {std::tuple{UpperArmR, LowerArmR, HandR}, std::tuple{UpperArmL, LowerArmL, HandL}}) {
        const Vector3 shoulderJoint = at[upper], elbow = at[lower], wrist = at[hand];
        // The arm's thickness follows height and bulk, while its length comes from the joints. The
        // rings at the elbow are equal in sleeve and forearm, so they must change together.
        const float r = 0.062f * s * w;
        Loft(m,
             {{shoulderJoint + Vector3{0, 0.03f * s, 0}, {r * 1.15f, r * 1.1f}, {upper, Chest, 0.3f}},
              {elbow, {r * 0.85f, r * 0.85f}, {upper, lower, 0.5f}}},
             6, p(SleeveSwatch));
        Loft(m,
             {{elbow, {r * 0.85f, r * 0.85f}, {upper, lower, 0.5f}},
              {Math::Lerp(elbow, wrist, 0.35f), {r * 0.82f, r * 0.8f}, {lower}},
              {wrist, {r * 0.62f, r * 0.62f}, {lower, hand, 0.3f}}},
             6, p(SkinSwatch));
        // Three rings on the hand bone alone, starting just below the wrist, so the hand turns as
        // one piece.
        Loft(m,
             {{wrist + Vector3{0, -0.005f * s, 0}, {r * 0.7f, r * 0.55f}, {hand}},
              {wrist + Vector3{0, -0.07f * s, 0.005f * s}, {r * 0.78f, r * 0.6f}, {hand}},
              {wrist + Vector3{0, -0.115f * s, 0.01f * s}, {r * 0.5f, r * 0.45f}, {hand}}},
             4, p(SkinSwatch));
    }

    // Rigid on the chest, and moved further back by the bulk so that a broad back does not swallow
    // it.
    if (look.backpack)
        Block(m, {0, chest + 0.22f * s, -0.14f * s * w}, {0, chest - 0.08f * s, -0.15f * s * w},
              {0.13f * s * w, 0.06f * s}, Chest, p(GearSwatch));
    // A bind pose is the inverse of the bone's rest placement. The rest pose is pure translation,
    // so moving back by the model position is that inverse, and a character whose bones are at
    // rest shows the mesh unchanged. One entry is stored per bone, in Bone order.
    for (int b = 0; b < BoneCount; ++b) m.bindPoses.push_back(glm::translate(Matrix4(1), -sk.model[b]));
    m.RecalculateBounds();
    return mesh;
}

// Mesh i reads block i, and the texture stacks the same looks in the same order, so one material
// serves the whole set. The list must not be empty, since BuildHumanoid takes the first mesh.
BodySet MakeBodySet(const std::vector<HumanoidLook>& looks) {
    BodySet set;
    for (std::size_t i = 0; i < looks.size(); ++i)
        set.meshes.push_back(BodyMesh(looks[i], static_cast<int>(i), static_cast<int>(looks.size())));
    set.material = std::make_shared<Material>(Color::White());
    set.material->mainTexture = PaletteTexture(looks);
    return set;
}

namespace {

/// Glowing canisters strapped to the back, a separate renderer so that they can shine.
std::shared_ptr<Mesh> ChargesMesh(const HumanoidLook& look) {
    // The vertices are in the chest bone's space, as BuildHumanoid hangs the mesh there. The
    // distance to the back grows with bulk and belly: for the exploder 0.16 * 0.9 * 1.35 * 1.4 =
    // 0.272, which with a radius of 0.04 keeps the canisters outside a belly 0.221 deep.
    auto mesh = std::make_shared<Mesh>();
    const float s = look.height, w = look.bulk;
    for (float x : {-0.09f, 0.0f, 0.09f}) {
        auto can = Mesh::Cylinder(0.045f * s, 0.3f * s, 8);
        mesh->Append(*can, glm::translate(Matrix4(1), Vector3{x * s * w, 0.05f * s, -0.16f * s * w * look.belly}));
    }
    return mesh;
}

/// A ragdoll limb: a kinematic body and a switched-off collider, hung from its parent's body.
void RagdollPart(SceneObject& bone, Vector3 centre, Vector3 size, float mass, RigidBody* parent, float swing) {
    // Gravity and the collider start switched off, so that the limb does not fall or collide while
    // the character is animated. The part without a parent gets no joint and is the root of the
    // ragdoll. The twist gets half of the swing limit, so an elbow with 60 has 30.
    auto& body = bone.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    auto& box = bone.AddComponent<BoxCollider>();
    box.SetCenter(centre);
    box.SetSize(size);
    box.SetEnabled(false);
    if (parent) {
        auto& joint = bone.AddComponent<Joint>();
        joint.connectedBody = parent;
        joint.swingLimit = swing;
        joint.twistLimit = swing * 0.5f;
    }
}

}  // namespace

// The bones are placed from the look, but the mesh comes from the set, so both must have the same
// proportions. Everything is added below root, and the result points to the parts that callers
// wire up.
Humanoid BuildHumanoid(SceneObject& root, const HumanoidLook& look, int ragdollLayer, const BodySet& bodies) {
    const Skeleton sk(look);
    Humanoid h;
    for (int b = 0; b < BoneCount; ++b) {
        // The parent's object already exists here, because parents come before children in the
        // order of Bone.
        SceneObject& parent = b == Hips ? root : *h.bones[Parents[b]];
        SceneObject& bone = parent.AddChild(Names[b]);
        bone.SetLocalPosition(sk.offset[b]);
        bone.SetLayer(ragdollLayer);
        h.bones[b] = &bone;
    }

    SceneObject& bodyObject = root.AddChild("Body");
    auto& body = bodyObject.AddComponent<SkinnedMeshRenderer>();
    // The first look of the set is the one worn until another mesh is put in its place.
    body.mesh = bodies.meshes.front();
    body.sharedMaterial = bodies.material;
    // The same order as the bind poses and the bone indices of the mesh; another order would move
    // vertices with the wrong bones.
    for (int b = 0; b < BoneCount; ++b) body.bones.emplace_back(h.bones[b].Get());
    h.body = &body;

    SceneObject& item = h.bones[HandR]->AddChild(look.item == HandItem::Pistol ? "Gun" : "Weapon");
    item.SetLocalPosition({0, -0.06f * look.height, 0.0f});
    auto itemMesh = std::make_shared<Mesh>();
    // The item shares the body's material, so Paint needs the full number of blocks even though it
    // reads the first one. With ten skins, steel, swatch 9, has v = (8 + 2) / 160 = 0.0625. The
    // item therefore keeps its colours when the skin changes.
    const Vector3 tip = ItemMesh(*itemMesh, look.item, look.height, Paint{0, static_cast<int>(bodies.meshes.size())});
    itemMesh->boneIndices.clear();  // a rigid part of the hand
    itemMesh->boneWeights.clear();
    itemMesh->RecalculateBounds();
    auto& itemRenderer = item.AddComponent<MeshRenderer>();
    itemRenderer.mesh = itemMesh;
    itemRenderer.sharedMaterial = bodies.material;
    h.item = &itemRenderer;
    SceneObject& muzzle = item.AddChild("Muzzle");
    muzzle.SetLocalPosition(tip);
    muzzle.SetLocalRotation(Math::Euler(90, 0, 0));  // forward along the barrel
    h.muzzle = &muzzle;

    // The canisters get a material of their own, because an emission on the shared one would light
    // the whole body.
    if (look.charges.a > 0) {
        SceneObject& charges = h.bones[Chest]->AddChild("Charges");
        auto& renderer = charges.AddComponent<MeshRenderer>();
        renderer.mesh = ChargesMesh(look);
        auto glow = std::make_shared<Material>(look.charges);
        glow->EnableKeyword("_EMISSION");
        glow->SetColor("_EmissionColor", look.charges * 1.6f);
        renderer.sharedMaterial = glow;
    }

    // The ragdoll: the trunk, the head and two pieces of each limb.
    const float s = look.height, w = look.bulk;
    // Looks up a body made by an earlier call, so the parts have to be made from the hips outward;
    // a limb made before its parent would get no joint.
    auto bodyOf = [&](Bone b) { return h.bones[b]->GetComponent<RigidBody>(); };
    // Eleven of the seventeen bones get a body, with a total mass of 18. Spine, neck, hands and
    // feet have none and follow their parents, so the chest is joined directly to the hips and the
    // head to the chest.
    RagdollPart(*h.bones[Hips], {0, 0, 0}, {0.34f * s * w, 0.22f * s, 0.24f * s * w * look.belly}, 3, nullptr, 0);
    RagdollPart(*h.bones[Chest], {0, 0.12f * s, 0}, {0.38f * s * w, 0.3f * s, 0.24f * s * w}, 3, bodyOf(Hips), 30);
    RagdollPart(*h.bones[Head], {0, 0.13f * s, 0},
                {0.22f * s * look.head, 0.26f * s * look.head, 0.23f * s * look.head}, 1, bodyOf(Chest), 40);
    for (auto [upper, lower] : {std::pair{UpperArmL, LowerArmL}, {UpperArmR, LowerArmR}}) {
        RagdollPart(*h.bones[upper], {0, -sk.upperArm * 0.5f, 0}, {0.12f * s * w, sk.upperArm, 0.12f * s * w}, 1,
                    bodyOf(Chest), 70);
        // The box starts at the elbow and is 1.2 forearms long, with its centre at 0.6, so it
        // covers the hand, which has no body of its own.
        RagdollPart(*h.bones[lower], {0, -sk.foreArm * 0.6f, 0}, {0.1f * s * w, sk.foreArm * 1.2f, 0.1f * s * w}, 1,
                    bodyOf(upper), 60);
    }
    for (auto [upper, lower] : {std::pair{UpperLegL, LowerLegL}, {UpperLegR, LowerLegR}}) {
        RagdollPart(*h.bones[upper], {0, -sk.thigh * 0.5f, 0}, {0.17f * s * w, sk.thigh, 0.17f * s * w}, 2,
                    bodyOf(Hips), 50);
        // Reaches 1.1 shins down from the knee and sits a little forward, to take in part of the
        // foot.
        RagdollPart(*h.bones[lower], {0, -sk.shin * 0.55f, 0.02f * s}, {0.14f * s * w, sk.shin * 1.1f, 0.16f * s}, 1.5f,
                    bodyOf(upper), 60);
    }
    return h;
}

Rig& AimRig(SceneObject& root, const Humanoid& body, SceneObject& target) {
    // The rig and its constraint sit on an object of their own below the root, which owns them;
    // the caller gets a reference and sets the weight. Only the right upper arm is turned, and the
    // forearm and the item follow as its children.
    SceneObject& object = root.AddChild("Aim Rig");
    auto& rig = object.AddComponent<Rig>();
    auto& aim = object.AddComponent<AimConstraint>();
    aim.constrained = body.bones[UpperArmR];
    aim.sources = {{&target, 1}};
    aim.aimAxis = {0, -1, 0};  // the arm hangs along its bone's down axis
    return rig;
}

}  // namespace Content::Characters
