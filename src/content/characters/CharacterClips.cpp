#include "content/characters/CharacterClips.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Content::Characters {

namespace {

/// A whole-body pose: each bone's turn from rest (Euler degrees) and the hips' shift from their rest height.
struct BodyPose {
    std::array<Vector3, BoneCount> turn{};
    Vector3 hips{0, 0, 0};
};

struct Key {
    float time;
    BodyPose pose;
};

/// A clip that keys the given bones (every bone when empty) through the poses.
std::shared_ptr<AnimationClip> Keyed(const std::string& name, float length, const std::vector<Key>& keys,
                                     const Skeleton& sk, bool loop, float travel = 0, std::vector<Bone> bones = {}) {
    if (bones.empty())
        for (int b = 0; b < BoneCount; ++b) bones.push_back(static_cast<Bone>(b));
    AnimationClip& clip = AnimationClip::Make(name, length).Looping(loop);
    for (Bone b : bones) {
        std::vector<std::pair<float, Vector3>> turns;
        for (const Key& k : keys) turns.emplace_back(k.time, k.pose.turn[b]);
        clip.Turn(BonePath(b), std::move(turns));
    }
    if (std::find(bones.begin(), bones.end(), Hips) != bones.end()) {
        std::vector<std::pair<float, Vector3>> moves;
        for (const Key& k : keys) moves.emplace_back(k.time, sk.offset[Hips] + k.pose.hips);
        clip.Move(BonePath(Hips), std::move(moves));
    }
    if (travel > 0) clip.RootMotion().Move("", {{0, {0, 0, 0}}, {length, {0, 0, travel}}});
    return clip.Done();
}

float Radians(float degrees) { return degrees * glm::pi<float>() / 180; }
float Degrees(float radians) { return radians * 180 / glm::pi<float>(); }

/// Standing at rest in the style's posture, arms a little away from the body.
BodyPose Stand(const MotionStyle& style) {
    BodyPose p;
    p.turn[Spine].x = style.hunch * 0.45f;
    p.turn[Chest].x = style.hunch * 0.45f;
    p.turn[Neck].x = -style.hunch * 0.35f;
    p.turn[Head].x = -style.hunch * 0.45f;
    p.turn[UpperArmL] = {-style.reach * 0.3f, 0, -7};
    p.turn[UpperArmR] = {-style.reach * 0.3f, 0, 7};
    p.turn[LowerArmL].x = p.turn[LowerArmR].x = -12;
    return p;
}

/// Holding the item low and ready in front.
void Ready(BodyPose& p) {
    p.turn[UpperArmR] = {-22, 0, 8};
    p.turn[LowerArmR].x = -38;
    p.turn[HandR].x = 30;
}

/// Both arms straight at what the character aims at, the left hand steadying the right.
void Aim(BodyPose& p, const MotionStyle& style) {
    const float lean = style.hunch * 0.9f;
    p.turn[UpperArmR] = {-90 + lean, 0, 0};
    p.turn[LowerArmR] = p.turn[HandR] = {0, 0, 0};
    p.turn[UpperArmL] = {-78 + lean, 38, 0};
    p.turn[LowerArmL] = {-28, 0, 0};
    p.turn[HandL] = {0, 0, 0};
}

/// The knee's slight bend while a leg bears weight, degrees.
constexpr float StanceKnee = 4;

/// Height of the hips above the ankle on a leg that bears weight at this angle.
float StandingHeight(float thighAngle, const Skeleton& sk) {
    return sk.thigh * std::cos(Radians(thighAngle)) + sk.shin * std::cos(Radians(thighAngle + StanceKnee));
}

/// Shares of a cycle that each foot bears weight: a walk always has a foot down, a run has moments in the air.
constexpr float WalkDuty = 0.5f, RunDuty = 0.35f;

/// How far a gait carries the body in one cycle (two steps), so that the foot on the ground keeps still.
float CycleDistance(const Skeleton& sk, float swing, float duty) {
    return 2 * (sk.thigh + sk.shin) * std::sin(Radians(swing)) / duty;
}

/// One leg through a stride, `swing` degrees to either side: the foot moves back evenly while it bears
/// weight (the first `duty` of the cycle), so that it stays put on the ground as the body passes, and
/// swings forward, knee lifted, for the rest. A height below 0 means the foot is off the ground.
struct Leg {
    float thigh, knee, foot, height;
};
Leg Stride(float q, float swing, float duty, float kneeLift, const Skeleton& sk) {
    q -= std::floor(q);
    const float reach = std::sin(Radians(swing));
    if (q < duty) {
        const float a = -Degrees(std::asin(reach * (1 - 2 * q / duty)));
        return {a, StanceKnee, -(a + StanceKnee), StandingHeight(a, sk)};
    }
    const float f = (q - duty) / (1 - duty);
    const float bend = kneeLift * std::sin(glm::pi<float>() * f);
    const float thigh = -Degrees(std::asin(-reach * std::cos(glm::pi<float>() * f))) - bend * 0.45f;
    return {thigh, bend, -(thigh + bend) * 0.5f, -1};
}

/// A gait cycle that carries the body forward by its stride: the right foot leads at the start, the left half
/// a cycle later; sixteen keys a cycle.
std::shared_ptr<AnimationClip> Gait(const std::string& name, const Skeleton& sk, const MotionStyle& style, float swing,
                                    float cycle, float duty, float kneeLift, float forearm, float lean) {
    const float legLength = sk.thigh + sk.shin;
    std::vector<Key> keys;
    constexpr int Steps = 16;
    for (int i = 0; i <= Steps; ++i) {
        const float phase = static_cast<float>(i) / Steps;
        BodyPose p = Stand(style);
        const Leg right = Stride(phase, swing, duty, kneeLift, sk);
        const Leg left = Stride(phase + 0.5f, swing, duty, kneeLift, sk);
        p.turn[UpperLegR].x = right.thigh;
        p.turn[LowerLegR].x = right.knee;
        p.turn[FootR].x = right.foot;
        p.turn[UpperLegL].x = left.thigh;
        p.turn[LowerLegL].x = left.knee;
        p.turn[FootL].x = left.foot;
        // The hips ride on whichever leg bears weight; between strides they float at the stride's end height.
        float height = std::max(right.height, left.height);
        if (height < 0) {
            const float f = std::fmod(phase, 0.5f);
            const float flight = (f - duty) / (0.5f - duty);
            height = StandingHeight(-swing, sk) + 0.05f * std::sin(glm::pi<float>() * flight);
        }
        p.hips.y = height - legLength;
        const float c = std::cos(glm::two_pi<float>() * phase);
        p.turn[Hips].y = -5 * c;
        p.turn[Chest].y = 7 * c;
        p.turn[Spine].x += lean;
        p.turn[Head].x -= lean * 0.6f;
        p.turn[UpperArmR].x = style.armSwing * c - style.reach;
        p.turn[UpperArmL].x = -style.armSwing * c - style.reach;
        p.turn[LowerArmR].x = p.turn[LowerArmL].x = forearm;
        keys.push_back({phase * cycle, p});
    }
    return Keyed(name, cycle, keys, sk, true, CycleDistance(sk, swing, duty));
}

std::vector<Key> Hold(const BodyPose& pose, float length) { return {{0, pose}, {length, pose}}; }

}  // namespace

float WalkSpeed(const HumanoidLook& look, const MotionStyle& style) {
    return CycleDistance(Skeleton(look), style.walkSwing, WalkDuty) / style.walkCycle;
}

float RunSpeed(const HumanoidLook& look, const MotionStyle& style) {
    return CycleDistance(Skeleton(look), style.runSwing, RunDuty) / style.runCycle;
}

std::shared_ptr<const AnimatorController> HumanoidController(const HumanoidLook& look, const MotionStyle& style) {
    const Skeleton sk(look);
    const BodyPose stand = Stand(style);
    const bool gun = look.item == HandItem::Pistol;
    BodyPose rest = stand;
    if (gun) Ready(rest);
    const float legLength = sk.thigh + sk.shin;

    // Idles: a breath, the longer guard stance and its four variants.
    BodyPose breatheIn = rest;
    breatheIn.turn[Chest].x -= 2;
    breatheIn.turn[Head].x += 1;
    breatheIn.turn[UpperArmL].z -= 2;
    breatheIn.turn[UpperArmR].z += 2;
    breatheIn.hips.y = -0.008f;
    auto idle = Keyed("Idle", 2.4f, {{0, rest}, {1.2f, breatheIn}, {2.4f, rest}}, sk, true);

    BodyPose guard = rest;
    for (auto [thigh, knee, foot, side] :
         {std::tuple{UpperLegL, LowerLegL, FootL, -1.0f}, std::tuple{UpperLegR, LowerLegR, FootR, 1.0f}}) {
        guard.turn[thigh] = {-12, 0, side * 6};
        guard.turn[knee].x = 22;
        guard.turn[foot] = {-10, 0, -side * 6};
    }
    guard.hips.y = StandingHeight(-12, sk) * 0.985f - legLength;
    guard.turn[Spine].x += 6;
    BodyPose guardSway = guard;
    guardSway.hips.x = 0.025f;
    guardSway.turn[Hips].z = -2;
    guardSway.turn[Chest].z = 2;
    auto warriorIdle = Keyed("Warrior Idle", 4, {{0, guard}, {2, guardSway}, {4, guard}}, sk, true);

    BodyPose lookLeft = guard, lookRight = guard;
    lookLeft.turn[Head].y = -55;
    lookLeft.turn[Chest].y = -15;
    lookRight.turn[Head].y = 55;
    lookRight.turn[Chest].y = 15;
    auto lookAround = Keyed(
        "Look Around", 3,
        {{0, guard}, {0.8f, lookLeft}, {1.4f, lookLeft}, {2.2f, lookRight}, {2.6f, lookRight}, {3, guard}}, sk, false);
    BodyPose stretch = stand;
    stretch.turn[UpperArmL] = {-170, 0, -12};
    stretch.turn[UpperArmR] = {-170, 0, 12};
    stretch.turn[LowerArmL].x = stretch.turn[LowerArmR].x = -20;
    stretch.turn[Chest].x -= 12;
    stretch.turn[Head].x -= 15;
    stretch.hips.y = 0.02f;
    auto stretchClip = Keyed("Stretch", 2.5f, {{0, guard}, {0.9f, stretch}, {1.5f, stretch}, {2.5f, guard}}, sk, false);
    BodyPose leanLeft = guard;
    leanLeft.hips.x = -0.06f;
    leanLeft.turn[Hips].z = 5;
    leanLeft.turn[Chest].z = -6;
    leanLeft.turn[LowerLegR].x = 35;
    leanLeft.turn[UpperLegR].x = -22;
    auto shiftWeight =
        Keyed("Shift Weight", 2, {{0, guard}, {0.7f, leanLeft}, {1.3f, leanLeft}, {2, guard}}, sk, false);
    BodyPose inspect = guard;
    inspect.turn[UpperArmR] = {-75, -25, 0};
    inspect.turn[LowerArmR].x = -70;
    inspect.turn[HandR] = {20, 0, 40};
    inspect.turn[UpperArmL] = {-45, 30, 0};
    inspect.turn[LowerArmL].x = -60;
    inspect.turn[Head] = {22, -20, 0};
    BodyPose inspectTurn = inspect;
    inspectTurn.turn[HandR] = {20, 0, -40};
    auto checkWeapon =
        Keyed("Check Weapon", 2.6f, {{0, guard}, {0.6f, inspect}, {1.3f, inspectTurn}, {1.9f, inspect}, {2.6f, guard}},
              sk, false);

    // Locomotion. Root motion carries the enemies; players are moved by their controller and play in place.
    auto walk = Gait("Walk", sk, style, style.walkSwing, style.walkCycle, WalkDuty, 45, -18, 2);
    auto jog = Gait("Jog", sk, style, style.walkSwing, style.walkCycle * 0.75f, WalkDuty, 55, -45, 6);
    auto run = Gait("Run", sk, style, style.runSwing, style.runCycle, RunDuty, 95, -80, 12);

    BodyPose lunge = stand;
    lunge.turn[Spine].x += 22;
    lunge.turn[Chest].x += 8;
    lunge.turn[Head].x -= 25;
    lunge.turn[UpperArmL] = {55, 0, -20};
    lunge.turn[UpperArmR] = {55, 0, 20};
    lunge.turn[LowerArmL].x = lunge.turn[LowerArmR].x = -20;
    lunge.turn[UpperLegR].x = -45;
    lunge.turn[LowerLegR].x = 55;
    lunge.turn[FootR].x = -10;
    lunge.turn[UpperLegL].x = 30;
    lunge.turn[LowerLegL].x = 70;
    lunge.turn[FootL].x = 20;
    lunge.hips.y = -0.14f * legLength;
    BodyPose lungeStretch = lunge;
    lungeStretch.turn[UpperLegR].x = -55;
    lungeStretch.turn[UpperLegL].x = 40;
    auto dash = Keyed("Dash", 1.2f, {{0, lunge}, {0.6f, lungeStretch}, {1.2f, lunge}}, sk, true);

    // The two special attacks shoot throughout: a leap with a full turn, and a slide on the back.
    BodyPose crouch = stand;
    Aim(crouch, style);
    crouch.turn[UpperLegL].x = crouch.turn[UpperLegR].x = -50;
    crouch.turn[LowerLegL].x = crouch.turn[LowerLegR].x = 90;
    crouch.turn[FootL].x = crouch.turn[FootR].x = -40;
    crouch.hips.y = -0.3f * legLength;
    crouch.turn[Spine].x += 15;
    std::vector<Key> jump{{0, rest}, {0.12f, crouch}};
    for (int i = 0; i <= 4; ++i) {
        BodyPose air = crouch;
        air.turn[UpperLegL].x = air.turn[UpperLegR].x = -70;
        air.turn[LowerLegL].x = air.turn[LowerLegR].x = 110;
        air.turn[Spine].x = 5;
        air.hips.y = 0.55f * std::sin(glm::pi<float>() * static_cast<float>(i) / 4) + 0.05f;
        air.turn[Hips].y = 90.0f * static_cast<float>(i);
        jump.push_back({0.22f + 0.15f * static_cast<float>(i), air});
    }
    jump.push_back({0.95f, crouch});
    jump.push_back({1.2f, rest});
    auto spinningJump = Keyed("Spinning Jump", 1.2f, jump, sk, false);
    // The special attacks fire their explosive shot at the clip's "Attack" event: at the top of the spin, and
    // once the slide has brought the gun down to face the target.
    spinningJump->Event(0.52f, "Attack");

    BodyPose slide = stand;
    Aim(slide, style);
    slide.turn[Hips].x = -35;
    slide.turn[Spine].x = 5;
    slide.turn[UpperArmR].x += 35;
    slide.turn[UpperArmL].x += 35;
    slide.turn[Head].x = 25;
    slide.turn[UpperLegR].x = -40;
    slide.turn[LowerLegR].x = 20;
    slide.turn[UpperLegL].x = -10;
    slide.turn[LowerLegL].x = 100;
    slide.hips.y = -0.55f * legLength;
    slide.hips.z = -0.1f;
    BodyPose slideLow = slide;
    slideLow.hips.y = -0.6f * legLength;
    slideLow.turn[Hips].x = -42;
    auto backSlide = Keyed("Back Slide", 1.3f, {{0, rest}, {0.18f, slide}, {0.9f, slideLow}, {1.3f, rest}}, sk, false);
    backSlide->Event(0.45f, "Attack");

    // Death: the knees give, then the body falls back and lies still.
    BodyPose buckle = stand;
    buckle.turn[UpperLegL].x = buckle.turn[UpperLegR].x = -35;
    buckle.turn[LowerLegL].x = buckle.turn[LowerLegR].x = 70;
    buckle.turn[FootL].x = buckle.turn[FootR].x = -35;
    buckle.hips.y = -0.22f * legLength;
    buckle.turn[Head].x = 25;
    buckle.turn[UpperArmL] = {-30, 0, -25};
    buckle.turn[UpperArmR] = {-30, 0, 25};
    BodyPose lying = stand;
    lying.turn[Hips].x = -88;
    lying.turn[Spine] = lying.turn[Chest] = lying.turn[Neck] = {0, 0, 0};
    lying.turn[Head] = {-8, 35, 0};
    lying.turn[UpperArmL] = {0, 0, -75};
    lying.turn[UpperArmR] = {-10, 0, 65};
    lying.turn[LowerArmL].x = lying.turn[LowerArmR].x = -25;
    lying.turn[UpperLegL] = {70, 0, -8};
    lying.turn[UpperLegR] = {85, 0, 5};
    lying.turn[LowerLegL].x = 20;
    lying.turn[FootL].x = lying.turn[FootR].x = -60;
    lying.hips.y = 0.16f * look.height - sk.offset[Hips].y;
    lying.hips.z = -0.35f * legLength;
    auto dead = Keyed("Dead", 1.2f, {{0, rest}, {0.3f, buckle}, {0.85f, lying}, {1.2f, lying}}, sk, false);

    // Reviving a team-mate: down on one knee, hands pressing.
    BodyPose kneel = stand;
    kneel.turn[UpperLegR].x = -85;
    kneel.turn[LowerLegR].x = 85;
    kneel.turn[FootR].x = 0;
    kneel.turn[UpperLegL].x = 5;
    kneel.turn[LowerLegL].x = 95;
    kneel.turn[FootL].x = -10;
    kneel.hips.y = sk.shin + 0.02f - legLength;
    kneel.turn[Spine].x = 25;
    kneel.turn[Chest].x = 15;
    kneel.turn[Head].x = 15;
    kneel.turn[UpperArmL] = {-55, 20, 0};
    kneel.turn[UpperArmR] = {-55, -20, 0};
    kneel.turn[LowerArmL].x = kneel.turn[LowerArmR].x = -15;
    BodyPose press = kneel;
    press.turn[Chest].x = 24;
    press.turn[UpperArmL].x = press.turn[UpperArmR].x = -42;
    auto revive = Keyed("Revive", 0.8f, {{0, kneel}, {0.4f, press}, {0.8f, kneel}}, sk, true);

    // Falling: arms thrown up, legs treading air.
    BodyPose fall = stand;
    fall.turn[UpperArmL] = {-150, 0, -35};
    fall.turn[UpperArmR] = {-150, 0, 35};
    fall.turn[LowerArmL].x = fall.turn[LowerArmR].x = -25;
    fall.turn[UpperLegL].x = -30;
    fall.turn[LowerLegL].x = 50;
    fall.turn[UpperLegR].x = 10;
    fall.turn[LowerLegR].x = 70;
    fall.turn[Head].x = -20;
    BodyPose fallOther = fall;
    std::swap(fallOther.turn[UpperLegL], fallOther.turn[UpperLegR]);
    std::swap(fallOther.turn[LowerLegL], fallOther.turn[LowerLegR]);
    fallOther.turn[UpperArmL].x = fallOther.turn[UpperArmR].x = -130;
    auto falling = Keyed("Falling", 0.7f, {{0, fall}, {0.35f, fallOther}, {0.7f, fall}}, sk, true);

    // The enemy's blow: a slow, plain wind-up that can be read and dodged, then a quick strike.
    const float L = style.attackLength, blow = style.blowAt * L;
    BodyPose windUp = guard, strike = guard, through = guard;
    if (style.overhead) {
        windUp.turn[UpperArmR] = {-165, 0, 15};
        windUp.turn[LowerArmR].x = -70;
        windUp.turn[UpperArmL] = {-40, 0, -25};
        windUp.turn[Spine].x -= 12;
        windUp.turn[Chest] = {-8, -25, 0};
        strike.turn[UpperArmR] = {-55, 0, 5};
        strike.turn[LowerArmR].x = -5;
        strike.turn[Spine].x += 22;
        strike.turn[Chest] = {10, 18, 0};
        through = strike;
        through.turn[UpperArmR] = {-20, 0, 5};
    } else {
        windUp.turn[UpperArmR] = {-60, 60, 60};
        windUp.turn[LowerArmR].x = -50;
        windUp.turn[Chest] = {0, 40, 0};
        windUp.turn[Hips].y = 15;
        strike.turn[UpperArmR] = {-85, -40, 10};
        strike.turn[LowerArmR].x = -10;
        strike.turn[Chest] = {8, -35, 0};
        strike.turn[Hips].y = -15;
        through = strike;
        through.turn[UpperArmR] = {-70, -70, 10};
    }
    windUp.hips.y -= 0.02f;
    strike.hips.y -= 0.05f;
    through.hips.y -= 0.05f;
    auto attack = Keyed("Attack", L,
                        {{0, guard},
                         {blow * 0.75f, windUp},
                         {blow * 0.88f, windUp},
                         {blow, strike},
                         {blow + 0.12f * L, through},
                         {L, guard}},
                        sk, true);
    attack->Event(blow, "Attack");

    // Hit reactions move only the trunk and head, over whatever the body does.
    const std::vector<Bone> trunk{Spine, Chest, Neck, Head};
    auto flinch = [&](int index, auto bend) {
        BodyPose hit = stand;
        bend(hit);
        return Keyed("Hit " + std::to_string(index), 0.4f, {{0, stand}, {0.08f, hit}, {0.4f, stand}}, sk, false, 0,
                     trunk);
    };
    std::shared_ptr<AnimationClip> hits[5] = {
        flinch(0, [](BodyPose& p) { p.turn[Chest].x -= 18, p.turn[Head].x -= 22; }),
        flinch(1, [](BodyPose& p) { p.turn[Chest].y -= 28, p.turn[Spine].y -= 10, p.turn[Head].y -= 15; }),
        flinch(2, [](BodyPose& p) { p.turn[Chest].y += 28, p.turn[Spine].y += 10, p.turn[Head].y += 15; }),
        flinch(3, [](BodyPose& p) { p.turn[Spine].x += 20, p.turn[Chest].x += 15, p.turn[Head].x += 12; }),
        flinch(4, [](BodyPose& p) { p.turn[Head].z += 28, p.turn[Chest].z += 10, p.turn[Neck].z += 8; }),
    };

    BodyPose aiming = stand;
    Aim(aiming, style);
    auto aimClip =
        Keyed("Aiming", 1, Hold(aiming, 1), sk, true, 0, {UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR});

    auto c = AnimatorController::Make();
    for (const char* flag :
         {"Idle", "Walk", "Run", "Dash", "SpinningJump", "BackSlide", "Dead", "Revive", "Falling", "Attack"})
        c->Bool(flag);
    c->Float("Blend", 1).Float("Multiplier", 1).Trigger("GetHit").Int("HitIndex").Int("RandomIdle");

    auto& base = c->Layer("Base");
    base.AddState("Idle", idle);
    base.AddState("Warrior Idle", warriorIdle);
    const std::shared_ptr<AnimationClip> variants[4] = {lookAround, stretchClip, shiftWeight, checkWeapon};
    for (int i = 0; i < 4; ++i) base.AddState("Idle Variant " + std::to_string(i + 1), variants[i]);
    base.AddState("Walking", walk);
    base.AddState("Running").Blend("Blend", 0.3f, jog).Blend("Blend", 1, run).SpeedParameter("Multiplier");
    base.AddState("Dash", dash).SpeedParameter("Multiplier");
    base.AddState("Spinning Jump", spinningJump);
    base.AddState("Back Slide", backSlide);
    base.AddState("Dead", dead);
    base.AddState("Revive", revive);
    base.AddState("Falling", falling);
    base.AddState("Attack", attack);

    // Each flag leads to its state. Those whose clip ends the state are entered at once, so that the time
    // left in layer 0 is that clip's from the first frame.
    const std::pair<const char*, const char*> flagged[] = {
        {"Walk", "Walking"},         {"Run", "Running"}, {"Dash", "Dash"},     {"SpinningJump", "Spinning Jump"},
        {"BackSlide", "Back Slide"}, {"Dead", "Dead"},   {"Revive", "Revive"}, {"Falling", "Falling"},
        {"Attack", "Attack"}};
    const std::map<std::string, float> fades = {{"Walking", 0.2f}, {"Running", 0.15f}, {"Dash", 0.05f},
                                                {"Dead", 0.1f},    {"Revive", 0.2f},   {"Falling", 0.15f}};
    for (auto [flag, state] : flagged) {
        const auto fade = fades.find(state);
        base.AddTransitionFromAny(state, fade == fades.end() ? 0.0f : fade->second).When(flag);
        base.AddTransition(state, "Idle", 0.2f).When("Idle");
    }
    base.AddTransition("Idle", "Warrior Idle", 0.4f).When("Idle").AfterExitTime(3);
    for (int i = 0; i < 4; ++i) {
        const std::string variant = "Idle Variant " + std::to_string(i + 1);
        base.AddTransition("Warrior Idle", variant, 0.3f).WhenEquals("RandomIdle", i + 1);
        base.AddTransition(variant, "Warrior Idle", 0.3f).AfterExitTime(0.95f);
    }

    c->Layer("Aim").Weight(0).Mask({BonePath(UpperArmL), BonePath(UpperArmR)}).AddState("Aiming", aimClip);

    auto& hit = c->Layer("Hit").Weight(1).Mask({BonePath(Spine)});
    hit.AddState("No Hit");
    for (int i = 0; i < 5; ++i) {
        const std::string state = "Hit " + std::to_string(i);
        hit.AddState(state, hits[i]);
        hit.AddTransitionFromAny(state, 0.05f).When("GetHit").WhenEquals("HitIndex", i);
        hit.AddTransition(state, "No Hit", 0.15f).AfterExitTime(1);
    }
    return c;
}

}  // namespace Content::Characters
