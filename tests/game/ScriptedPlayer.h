#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "characters/health/HealthSystem.h"
#include "characters/health/RevivalSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterBasic.h"
#include "core/input/CameraService.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Application.h"

/// The way through Level 1, from the yard past each gate to the exit pad.
inline std::vector<Vector3> Level1Route() {
    return {{0, 0, 12},     {0, 0, 22},     {0, 0, 29},     {-1, 0, 35}, {0.5f, 0, 42}, {1.2f, 0, 49.5f}, {0, 0, 54},
            {0, 0, 60},     {0, 0, 65},     {-5, 0, 70},    {-4, 0, 76}, {0, 0, 84},    {0, 0, 92},       {3.8f, 0, 98},
            {3.8f, 0, 104}, {0.8f, 0, 108}, {0.5f, 0, 114}, {0, 0, 119}, {0, 0, 123}};
}

/// A player that plays a level only through the gamepad, as a person would: it follows a route through the
/// level, keeps its distance from the nearest enemy in sight while it shoots it, dashes out of reach, uses its
/// special attack and akimbo when they are ready, and revives a fallen team-mate once the way is clear. It
/// never walks into a wall for what lies behind it: an enemy out of sight is left to come round, a fight that
/// drew it off the route brings it back by the last route point it can see, and a fallen team-mate or a last
/// enemy hidden behind something is reached round it or back by the route. Its timings are in seconds, so it
/// plays alike at every frame rate. Call `Play` once a frame with its device running.
class ScriptedPlayer {
public:
    /// The way through the level, point after point; the last is where it ends up standing.
    std::vector<Vector3> route;
    /// Whether it fights back; one that does not only walks its route.
    bool fights = true;
    /// Whether it moves at all.
    bool moves = true;

    void Play() {
        Character::CharacterBasic* self = Own();
        if (!self) {
            Release();
            return;
        }
        auto* health = self->GetComponent<Character::HealthSystem>();
        if (!health || health->NetworkIsDead()) {
            Release();
            return;
        }
        const Vector3 at = self->Object().Position();
        while (next_ + 1 < route.size() && Flat(route[next_] - at) < 1.6f) resume_ = ++next_;

        const float dt = Time::DeltaTime();
        const LayerMask walls = self->obstacleLayerMask;
        Character::CharacterBasic* enemy = fights ? NearestEnemy(at, 16, walls) : nullptr;
        Character::CharacterBasic* fallen = FallenTeamMate();
        // Someone to reach out of sight, behind a wall: a fallen team-mate, or, when no enemy has been in sight for
        // a while though some still live (one hemmed in somewhere that has not seen it), the nearest of them. It
        // goes back along the route to where it can see them.
        sinceSeen_ = enemy ? 0 : sinceSeen_ + dt;
        std::optional<Vector3> sought, way;
        if (fallen && !(way = WayTo(at, fallen->Object().Position(), walls))) {
            sought = fallen->Object().Position();
        } else if (fights && !enemy && !fallen && sinceSeen_ > 5) {
            if (auto* hidden = NearestEnemy(at, 60, 0)) sought = hidden->Object().Position();
        }
        // Sought from behind for long, in vain: one nearer the route ahead than behind (waiting in a far corner of
        // the area ahead, out of sight of the way in) is left to the route, which leads there.
        const bool ahead = sought && sinceSeen_ > 20 && Ahead(*sought);
        if (enemy || !sought || ahead || next_ >= route.size() || (hunting_ && huntTo_ >= next_)) {
            if (hunting_) resume_ = std::min(back_, next_);  // on along the route again
            hunting_ = false;
        } else if (!hunting_) {
            Hunt(*sought, walls);  // only when they lie behind: ahead, the route leads there
        }
        Vector3 move{0, 0, 0};
        Vector3 aim{0, 0, 0};
        bool dash = false, revive = false;
        if (enemy) {
            const Vector3 to = enemy->Object().Position() - at;
            const float distance = Flat(to);
            aim = to;
            if (distance < 4.5f) {
                // Back off, bending toward open ground: the middle of the way ahead or behind. A chaser kept right
                // behind for seconds is out of reach of the gun, which does not turn right round: then well aside.
                backingOff_ += dt;
                if (backingOff_ > 4) backingOff_ = 0;
                const float aside = backingOff_ > 3 ? 1.2f : 0.4f;
                const Vector3 open = Toward(at, route[Back()]) + Toward(at, route[next_]);
                move = Math::Normalized(-to) * 1.2f + Math::Normalized(Vector3{open.x, 0, open.z}) * 0.8f +
                       Vector3{-to.z, 0, to.x} * (aside * static_cast<float>(strafe_) / std::max(distance, 0.5f));
                // Backed up against a wall, a corner soon: along the wall instead, on the side away from the chaser.
                if (!Clear(at, at + Math::Normalized(move) * 1.5f, walls)) {
                    const Vector3 along{-move.z, 0, move.x};
                    move = Math::Dot(along, to) < 0 ? along : -along;
                }
                dash = distance < 3.2f;
            } else if (distance > 10) {
                backingOff_ = 0;
                move = to;
            } else {
                backingOff_ = 0;
                move = Vector3{-to.z, 0, to.x} * (strafe_ > 0 ? 1.0f : -1.0f);
                if ((strafeFor_ -= dt) <= 0) {
                    strafe_ = -strafe_;
                    strafeFor_ = 1.5f;
                }
            }
        } else if (hunting_) {
            move = HuntTarget(at, *sought, walls) - at;
        } else if (fallen && way) {
            if (Flat(fallen->Object().Position() - at) > 1.5f) move = *way - at;
            auto* revival = self->GetComponent<Character::RevivalSystem>();
            revive = revival && revival->PlayerCanRevive();
        } else if (next_ < route.size()) {
            move = RouteTarget(at) - at;
            if (Flat(move) < 0.5f) move = {0, 0, 0};
        }
        if (!moves) move = {0, 0, 0};
        // Pressed against something: slide along it for a moment, one way or the other.
        if (Flat(move) > 0.1f && (sinceCheck_ += dt) >= 0.75f) {
            sinceCheck_ = 0;
            if (Flat(at - lastCheck_) < 0.4f) {
                // Back by the route where a wall stands in the way, else along what stopped it.
                const bool detour = !enemy && !fallen && !hunting_ && next_ < route.size() && Detour(at, walls);
                unstickFor_ = detour ? 0 : 0.8f;
                side_ = -side_;
            }
            lastCheck_ = at;
        }
        if (unstickFor_ > 0) {
            unstickFor_ -= dt;
            move = Vector3{-move.z, 0, move.x} * static_cast<float>(side_) + Math::Normalized(move) * 0.3f;
        }

        auto* points = self->GetComponent<Character::CharacterAbilityPoints>();
        Stick(GamepadStick::Left, ToStick(move));
        Stick(GamepadStick::Right, ToStick(aim));
        Press(GamepadButton::South, dash && moves);
        // The special attack now and then, when it is ready and enemies press close.
        const bool special =
            enemy && points && points->SpecialAttackAbilityLevel() >= 1 && specialRest_ <= 0 && Crowded(at) && moves;
        if (special) specialRest_ = 6;
        specialRest_ -= dt;
        Press(GamepadButton::RightShoulder, special);
        Press(GamepadButton::LeftShoulder, enemy && points && points->AkimboAbilityLevel() >= 1);
        Hold(GamepadButton::West, revive);
    }

    /// Lets go of every control.
    void Release() {
        Stick(GamepadStick::Left, {0, 0});
        Stick(GamepadStick::Right, {0, 0});
        Hold(GamepadButton::West, false);
    }

    /// This device's own living or fallen player character, if it has one.
    static Character::CharacterBasic* Own() {
        for (auto* c : FindObjectsOfType<Character::CharacterBasic>())
            if (c->characterType == Character::CharacterType::Player && c->IsOwner() && c->IsSpawned()) return c;
        return nullptr;
    }

    /// The living enemies this device sees.
    static std::vector<Character::CharacterBasic*> Enemies() {
        std::vector<Character::CharacterBasic*> living;
        for (auto* c : FindObjectsOfType<Character::CharacterBasic>()) {
            if (c->characterType == Character::CharacterType::Player || !c->IsSpawned()) continue;
            auto* h = c->GetComponent<Character::HealthSystem>();
            if (h && !h->NetworkIsDead()) living.push_back(c);
        }
        return living;
    }

private:
    static float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

    std::size_t Back() const { return next_ > 0 ? next_ - 1 : 0; }
    static Vector3 Toward(Vector3 from, Vector3 to) {
        const Vector3 d{to.x - from.x, 0, to.z - from.z};
        return Flat(d) > 0.5f ? Math::Normalized(d) : Vector3{0, 0, 0};
    }
    /// Two or more enemies close by: worth a special attack.
    static bool Crowded(Vector3 at) {
        int near = 0;
        for (auto* c : Enemies()) near += Flat(c->Object().Position() - at) < 6;
        return near >= 2;
    }

    /// Whether nothing of `walls` stands between the two points, at knee height.
    static bool Clear(Vector3 from, Vector3 to, LayerMask walls) {
        const Vector3 way{to.x - from.x, 0, to.z - from.z};
        return !Physics::Raycast(Vector3{from.x, from.y + 0.5f, from.z}, way, Flat(way), walls, TriggerQuery::Ignore);
    }

    /// Where to walk on the route: to the next point, or back along the route's own legs while it comes back
    /// to it by a point that it could see.
    Vector3 RouteTarget(Vector3 at) {
        while (resume_ < next_ && Flat(route[resume_] - at) < 1.0f) ++resume_;
        return route[std::min(resume_, next_)];
    }
    /// Whether a body can walk straight from one point to the other: nothing of `walls` on the middle line or
    /// on either side of it.
    static bool Passable(Vector3 from, Vector3 to, LayerMask walls) {
        const Vector3 way{to.x - from.x, 0, to.z - from.z};
        if (Flat(way) < 1e-3f) return true;
        const Vector3 side = Vector3{-way.z, 0, way.x} * (0.3f / Flat(way));
        return Clear(from, to, walls) && Clear(from + side, to + side, walls) && Clear(from - side, to - side, walls);
    }

    /// Where to walk to reach `target` round what stands between: the target itself when the way is open, else
    /// the nearest point from which it is, that can be walked to straight from here; none when there is none
    /// within a few steps. The point found is kept for a moment.
    std::optional<Vector3> WayTo(Vector3 at, Vector3 target, LayerMask walls) {
        if (Passable(at, target, walls)) return target;
        wayAge_ += Time::DeltaTime();
        if (way_ && wayAge_ < 0.5f && Flat(wayFor_ - target) < 1.0f && Passable(at, *way_, walls)) return way_;
        way_.reset();
        wayFor_ = target;
        wayAge_ = 0;
        float best = Math::Infinity;
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) {
                const Vector3 p{target.x + static_cast<float>(i), at.y, target.z + static_cast<float>(j)};
                const float length = Flat(p - at) + Flat(target - p);
                if (length < best && Passable(at, p, walls) && Passable(p, target, walls)) {
                    best = length;
                    way_ = p;
                }
            }
        return way_;
    }

    /// Whether the route point nearest to `target` is still to come.
    bool Ahead(Vector3 target) const {
        std::size_t closest = 0;
        for (std::size_t i = 1; i < route.size(); ++i)
            if (Flat(route[i] - target) < Flat(route[closest] - target)) closest = i;
        return closest >= next_;
    }

    /// Starts back along the route toward the point nearest to `target` from which it can be seen, when that point
    /// lies behind.
    void Hunt(Vector3 target, LayerMask walls) {
        std::size_t best = next_;
        float nearest = Math::Infinity;
        for (std::size_t i = 0; i <= next_; ++i) {
            const float d = Flat(route[i] - target) + (Clear(route[i], target, walls) ? 0 : 100);
            if (d < nearest) {
                nearest = d;
                best = i;
            }
        }
        if (best >= next_) return;
        hunting_ = true;
        huntTo_ = best;
        // From the point it last passed, or the one it is walking back to.
        back_ = std::max(huntTo_, resume_ < next_ ? resume_ : next_ - std::min<std::size_t>(next_, 1));
    }
    /// Back along the route's legs to the chosen point, then straight at the target.
    Vector3 HuntTarget(Vector3 at, Vector3 target, LayerMask walls) {
        while (back_ > huntTo_ && Flat(route[back_] - at) < 1.0f) --back_;
        if (back_ == huntTo_ && Flat(route[back_] - at) < 1.0f) return WayTo(at, target, walls).value_or(target);
        return route[back_];
    }

    /// Stopped by a wall on the way to the next point: back to the last point before it that can be seen.
    bool Detour(Vector3 at, LayerMask walls) {
        if (resume_ < next_ || Clear(at, route[next_], walls)) return false;
        for (std::size_t i = next_; i-- > 0;)
            if (Clear(at, route[i], walls)) {
                resume_ = i;
                return true;
            }
        return false;
    }

    static Character::CharacterBasic* NearestEnemy(Vector3 at, float reach, LayerMask walls) {
        Character::CharacterBasic* nearest = nullptr;
        float best = reach;
        for (auto* c : Enemies()) {
            const Vector3 there = c->Object().Position();
            const float d = Flat(there - at);
            if (d < best && there.y > -1 && there.y < 3 && Clear(at, there, walls)) {
                best = d;
                nearest = c;
            }
        }
        return nearest;
    }

    static Character::CharacterBasic* FallenTeamMate() {
        for (auto* c : FindObjectsOfType<Character::CharacterBasic>()) {
            if (c->characterType != Character::CharacterType::Player || c->IsOwner()) continue;
            auto* h = c->GetComponent<Character::HealthSystem>();
            if (h && h->NetworkIsDead()) return c;
        }
        return nullptr;
    }

    /// The stick deflection that points the player along `world`, as the camera shows it.
    static Vector2 ToStick(Vector3 world) {
        if (Flat(world) < 1e-3f) return {0, 0};
        Vector3 forward{0, 0, 1}, right{1, 0, 0};
        if (auto service = Services::CameraService::Instance(); service && service->ActiveCamera()) {
            forward = service->ActiveCamera()->Object().Forward();
            right = service->ActiveCamera()->Object().Right();
        }
        forward.y = right.y = 0;
        const Vector2 stick{Math::Dot(world, Math::Normalized(right)), Math::Dot(world, Math::Normalized(forward))};
        return Math::Normalized(stick);
    }

    void Stick(GamepadStick stick, Vector2 value) {
        Vector2& last = stick == GamepadStick::Left ? left_ : right_;
        if (Math::Distance(last, value) < 1e-4f) return;
        last = value;
        InputSystem::Current().Feed(InputEvent::Stick(stick, value));
    }
    /// A press of one frame.
    void Press(GamepadButton button, bool press) {
        if (!press) return;
        InputSystem::Current().Feed(InputEvent::Pad(InputEvent::Kind::GamepadDown, button));
        InputSystem::Current().Feed(InputEvent::Pad(InputEvent::Kind::GamepadUp, button));
    }
    void Hold(GamepadButton button, bool held) {
        if (held == reviveHeld_) return;
        reviveHeld_ = held;
        InputSystem::Current().Feed(
            InputEvent::Pad(held ? InputEvent::Kind::GamepadDown : InputEvent::Kind::GamepadUp, button));
    }

    std::size_t next_ = 0;
    std::size_t resume_ = 0;             ///< on its way back to the route, the route point it walks to; else `next_`
    bool hunting_ = false;               ///< going back along the route for an enemy out of sight
    std::size_t huntTo_ = 0, back_ = 0;  ///< the route point it goes back to, and the one it walks to now
    float sinceSeen_ = 0;                ///< seconds since it last had an enemy in sight
    std::optional<Vector3> way_;         ///< the point it walks by round an obstacle, for the target `wayFor_`
    Vector3 wayFor_{0, 0, 0};
    float wayAge_ = 0;  ///< seconds since that point was chosen
    Vector2 left_{0, 0}, right_{0, 0};
    bool reviveHeld_ = false;
    int strafe_ = 1;
    float strafeFor_ = 1.5f;  ///< seconds until it strafes the other way
    float specialRest_ = 0;   ///< seconds until it may use the special attack again
    float backingOff_ = 0;    ///< seconds it has been backing away from the enemy
    float sinceCheck_ = 0;    ///< seconds since it last checked whether it is stuck
    float unstickFor_ = 0;    ///< seconds it goes on sliding along what stopped it
    int side_ = 1;
    Vector3 lastCheck_{0, 0, 0};
};
