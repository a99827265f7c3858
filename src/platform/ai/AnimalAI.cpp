/*
 * Drives one animal through grazing, wandering, alertness, flight, chase and attack until it dies.
 * onFrame runs the step of the current state, while wounds, shots and seen hits break in from
 * outside; state changes go through enter, which sets up the agent, the clip and the fields of the
 * new state. Aggression picks the reaction: bold animals hunt, wary ones freeze and shy ones run.
 * Alert and Flee also serve hunters, told apart by huntPending_ and chargeAfterFlight_. Animals
 * find each other through AnimalRoster, to flee as a herd and to take turns charging a target.
 */
#include "platform/ai/AnimalAI.h"

#include <algorithm>
#include <cmath>

#include "platform/ai/AnimalRoster.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"

namespace platform::ai {
namespace {

// Draws per wander decision before the animal gives up and grazes again.
constexpr int kWanderTries = 4;
// Headings tried, in turn, for a flight whose straight way leads off the
// navmesh, then the same at half the distance: never back towards the danger.
constexpr float kFlightTurns[] = {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 85.0f, -85.0f};
constexpr float kFlightShares[] = {1.0f, 0.5f};
// How often a grazing animal looks about, and a chaser refreshes its way.
constexpr float kLookInterval = 0.25f;
constexpr float kRepathInterval = 0.25f;
// A chaser closer than this to its last goal keeps the way it has.
constexpr float kRepathDistance = 0.5f;
// An attacker follows a target that steps this far past its reach.
constexpr float kReachSlack = 1.25f;
// A chaser stops this far into its attack distance.
constexpr float kChaseStop = 0.85f;
// How close to its charge distance a backing-off animal must come.
constexpr float kBackOffSlack = 2.0f;

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(a - b)); }

// Unit horizontal vector, or fallback when v has no horizontal length.
glm::vec3 flatDirection(const glm::vec3& v, const glm::vec3& fallback) {
    const glm::vec3 f = flat(v);
    const float len = glm::length(f);
    if (len > 1e-4f) return f / len;
    const glm::vec3 g = flat(fallback);
    const float glen = glm::length(g);
    // With no usable direction in either vector the result is +Z, so callers get a unit vector in
    // every case.
    return glen > 1e-4f ? g / glen : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Turns a horizontal vector about the vertical axis. Positive angles go from +Z towards +X: (0, 0,
// 1) turned by 90 degrees becomes (1, 0, 0).
glm::vec3 turned(const glm::vec3& dir, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {dir.x * c + dir.z * s, 0.0f, -dir.x * s + dir.z * c};
}

// Which way animals at p run from a shot fired at origin that struck point:
// aside from the shot's line (across the ground), a little away from the
// shooter, so that a miss landing behind a herd drives it aside, not back at
// the shooter; from the line itself, straight away.
glm::vec3 awayFromShot(const glm::vec3& origin, const glm::vec3& point, const glm::vec3& p) {
    const glm::vec3 a = flat(origin), ab = flat(point) - a, at = flat(p);
    const float len2 = glm::dot(ab, ab);
    // t is the place on the shot's path nearest to p, held between the shooter (0) and the strike
    // (1). A shot straight up or down has no horizontal length, so t stays 0 instead of dividing
    // by zero.
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(at - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 side = at - (a + ab * t);
    const glm::vec3 away = flatDirection(at - a, glm::vec3(0.0f, 0.0f, 1.0f));
    // For a shot from (0, 0, 0) to (0, 0, 10) and animals at (3, 0, 5), t is 0.5 and side is (3,
    // 0, 0). That is more than 1.5 from the line, so they run along about (0.98, 0, 0.19): mostly
    // sideways, slightly away from the shooter.
    return glm::length(side) > 1.5f ? flatDirection(glm::normalize(side) + 0.25f * away, away) : away;
}

// Whether a stands within its charge arc in front of target.
bool inChargeArc(const AnimalAI& a, const GameObject& target) {
    // An arc of zero or less means no restriction.
    if (!(a.settings.chargeArc > 0.0f)) return true;
    const glm::vec3 at = target.transform().position();
    const glm::vec3 facing = flatDirection(target.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 toIt = flatDirection(a.transform().position() - at, facing);
    // chargeArc is measured to either side of the target's facing: 60 gives a cosine of 0.5 and
    // admits a front of 120 degrees in all.
    return glm::dot(facing, toIt) >= std::cos(glm::radians(a.settings.chargeArc));
}

}  // namespace

void AnimalAI::setCurrentHealth(float health) {
    health_ = health;
    // Remembers that health was given explicitly, so that onStart and the first wound do not
    // overwrite it with startingHealth.
    healthSet_ = true;
}

// Reports a target only while the animal is acting on it: chasing, attacking, squaring up, or
// backing off for a charge.
GameObject* AnimalAI::target() const {
    switch (state_) {
        case AnimalState::Chase:
        case AnimalState::Attack:
            return target_.get();
        case AnimalState::Alert:
            return huntPending_ ? target_.get() : nullptr;
        case AnimalState::Flee:
            return chargeAfterFlight_ ? target_.get() : nullptr;
        default:
            return nullptr;
    }
}

void AnimalAI::onEnable() { AnimalRoster::of(engine()).add(*this); }

void AnimalAI::onDisable() { AnimalRoster::of(engine()).remove(*this); }

void AnimalAI::onStart() {
    agent_ = getComponent<nav::NavAgent>();
    clips_ = getComponent<anim::ClipPlayer>();
    voice_ = getComponent<audio::AudioSource>();
    home_ = transform().position();
    if (!healthSet_) setCurrentHealth(settings.startingHealth);
    if (health_ <= 0.0f) {
        enter(AnimalState::Dead);
    } else if (state_ == AnimalState::Graze) {
        // Graze is entered although it is already the state, because its timer, agent and clip can
        // be set only now that the components are known. Another state taken on before the start
        // is left alone.
        enter(AnimalState::Graze);
    }
}

void AnimalAI::takeDamage(float amount, const glm::vec3& from) {
    // Written as a negated comparison so that a NaN amount is rejected along with zero and
    // negative ones.
    if (state_ == AnimalState::Dead || !(amount > 0.0f)) return;
    // A wound may come before onStart; it must then be taken from the starting health.
    if (!healthSet_) setCurrentHealth(settings.startingHealth);
    health_ -= amount;
    if (health_ <= 0.0f) {
        enter(AnimalState::Dead);
        return;
    }
    if (settings.aggression >= kBold) {
        provoke(from);
    } else {
        takeFlight(from);
    }
}

void AnimalAI::hearShot(const glm::vec3& origin) {
    if (state_ == AnimalState::Dead || glm::distance(transform().position(), origin) > settings.hearingRadius)
        return;
    if (settings.aggression >= kBold) {
        provoke(origin);
    } else {
        // Sound alone makes shy and wary animals freeze, not run.
        heed();
    }
}

void AnimalAI::seeHit(const glm::vec3& point, const glm::vec3& origin) {
    // Sight is measured to the place struck, not to the shooter, so a distant shot that lands
    // close by is noticed.
    if (state_ == AnimalState::Dead || glm::distance(transform().position(), point) > settings.sightRadius)
        return;
    if (settings.aggression >= kBold) {
        provoke(origin);
    } else if (settings.aggression == kShy) {
        // An animal already in flight keeps its course; a new hit would otherwise restart its
        // timer and change its direction.
        if (!fleeing()) {
            std::vector<AnimalAI*> mates;
            const glm::vec3 middle = herdAround(mates);
            fleeWith(mates, awayFromShot(origin, point, middle));
        }
    } else {
        heed();
    }
}

// The target is the player wherever the danger came from; the given point matters only when there
// is no player and the animal runs instead.
void AnimalAI::provoke(const glm::vec3& from) {
    if (GameObject* p = player()) {
        hunt(*p);
    } else {
        takeFlight(from);
    }
}

void AnimalAI::hunt(GameObject& target) {
    // A hunt under way is not restarted, so repeated shots cannot keep resetting the reaction time
    // and hold off the charge.
    if (state_ == AnimalState::Dead || state_ == AnimalState::Chase || state_ == AnimalState::Attack) return;
    if ((state_ == AnimalState::Flee && chargeAfterFlight_) || (state_ == AnimalState::Alert && huntPending_))
        return;
    target_ = ObjectRef(&target);
    huntPending_ = true;
    chargeAfterFlight_ = false;
    // One who waits for its turn calms down after a while.
    patience_ = 4.0f * settings.alertTime;
    enter(AnimalState::Alert);
    // enter leaves the timer alone for Alert, so the caller has to set it: the reaction time here,
    // the alert time in heed.
    timer_ = settings.reactionTime;
    call();
}

void AnimalAI::heed() {
    if (state_ == AnimalState::Dead || state_ == AnimalState::Flee || state_ == AnimalState::Chase ||
        state_ == AnimalState::Attack || (state_ == AnimalState::Alert && huntPending_)) {
        return;
    }
    // An animal that is already alert without hunting gets this far too, so each new disturbance
    // starts its alert time afresh.
    huntPending_ = false;
    enter(AnimalState::Alert);
    timer_ = settings.alertTime;
}

// The dead count as fleeing so that callers pass them over. A hunter backing off does not count,
// so it can still be turned to real flight.
bool AnimalAI::fleeing() const {
    return state_ == AnimalState::Dead || (state_ == AnimalState::Flee && !chargeAfterFlight_);
}

// The herd runs the same way, away from the danger as seen from the herd's
// middle, so that it keeps together instead of scattering.
void AnimalAI::takeFlight(const glm::vec3& danger) {
    if (fleeing()) return;
    std::vector<AnimalAI*> mates;
    const glm::vec3 middle = herdAround(mates);
    fleeWith(mates, flatDirection(middle - danger, transform().position() - danger));
}

// Collects the herd members free to run along and returns the mean position, this animal included:
// with itself at x = 0 and mates at 3 and 6, the middle is 3. Bold, dead and already running
// animals are left out, and an animal without a herd name stands alone.
glm::vec3 AnimalAI::herdAround(std::vector<AnimalAI*>& mates) const {
    const glm::vec3 p = transform().position();
    glm::vec3 middle = p;
    if (settings.herd.empty()) return middle;
    for (AnimalAI* a : AnimalRoster::of(engine()).animals()) {
        if (a == this || a->settings.herd != settings.herd || a->isDead() || a->state_ == AnimalState::Flee ||
            a->settings.aggression > kWary ||
            flatDistance(a->transform().position(), p) > settings.herdRadius) {
            continue;
        }
        mates.push_back(a);
        middle += a->transform().position();
    }
    return middle / static_cast<float>(mates.size() + 1);
}

void AnimalAI::fleeWith(const std::vector<AnimalAI*>& mates, const glm::vec3& away) {
    flee(away);
    // Mates get flee directly, not takeFlight, so they share one direction and do not each gather
    // a herd of their own.
    for (AnimalAI* mate : mates) mate->flee(away);
}

void AnimalAI::flee(const glm::vec3& away) {
    if (state_ == AnimalState::Dead) return;
    chargeAfterFlight_ = false;
    huntPending_ = false;
    target_ = ObjectRef();
    enter(AnimalState::Flee);
    // Set after enter, which clears hasTarget_. When no destination is accepted, the flight simply
    // lasts until its timer runs out.
    hasTarget_ = aimFlight(away, settings.fleeDistance);
}

// Offers the agent up to fourteen points, seven headings at full distance and then seven at half,
// and keeps the first it accepts. Each point is first pulled into the animal's range, so a flight
// near the edge may be shorter than asked.
bool AnimalAI::aimFlight(glm::vec3 away, float distance) {
    nav::NavAgent* agent = agent_.get();
    if (!agent) return false;
    agent->setIsStopped(false);
    const glm::vec3 p = transform().position();
    for (const float share : kFlightShares) {
        for (const float turn : kFlightTurns) {
            if (agent->setDestination(inRange(p + turned(away, turn) * distance * share))) return true;
        }
    }
    return false;
}

void AnimalAI::backOff(const GameObject& from) {
    const glm::vec3 p = transform().position();
    const glm::vec3 f = from.transform().position();
    // With a charge distance of 10 and the target 4 away, the animal runs 10 - 4 + 2 = 8 further,
    // which ends beyond the charge distance.
    const float need = settings.chargeDistance - flatDistance(p, f) + kBackOffSlack;
    const glm::vec3 away = flatDirection(p - f, -transform().forward());
    enter(AnimalState::Flee);
    chargeAfterFlight_ = true;
    // Set after enter, which puts plain fleeTime here. The run gets twice the time it needs: 8 at
    // a speed of 4 gives 4 seconds, unless fleeTime is longer. The 0.1 keeps a zero speed from
    // dividing by zero.
    timer_ = std::max(settings.fleeTime, 2.0f * need / std::max(0.1f, settings.runSpeed));
    hasTarget_ = aimFlight(away, need);
}

void AnimalAI::tryCharge() {
    GameObject* t = target_.get();
    if (!t || targetDown(*t)) {
        enter(AnimalState::Graze);
        return;
    }
    if (!mayCharge(*t)) {
        // Each refusal costs one reaction time. With an alertTime of 3, hunt grants a patience of
        // 12, so at a reactionTime of 1 the twelfth refusal sends the animal back to grazing.
        patience_ -= settings.reactionTime;
        timer_ = settings.reactionTime;
        if (patience_ <= 0.0f) enter(AnimalState::Graze);
        return;
    }
    if (settings.chargeDistance > 0.0f && flatDistance(transform().position(), t->transform().position()) <
                                              settings.chargeDistance - kBackOffSlack) {
        backOff(*t);
        return;
    }
    enter(AnimalState::Chase);
}

// Shared entry work for each state. Callers set timer_, hasTarget_ or the hunt flags afterwards
// where they need other values, since some of them are overwritten here.
void AnimalAI::enter(AnimalState state) {
    state_ = state;
    hasTarget_ = false;
    nav::NavAgent* agent = agent_.get();
    if (agent)
        agent->setStoppingDistance(state == AnimalState::Chase ? kChaseStop * settings.attackDistance : 0.0f);
    // These states end a hunt. Alert, Flee, Chase and Attack leave the target and flags alone
    // because a hunter passes between them with the same target.
    if (state == AnimalState::Graze || state == AnimalState::Wander || state == AnimalState::Dead) {
        target_ = ObjectRef();
        huntPending_ = false;
        chargeAfterFlight_ = false;
    }
    switch (state) {
        case AnimalState::Graze:
            timer_ =
                Random::range(settings.minGrazeTime, std::max(settings.minGrazeTime, settings.maxGrazeTime));
            if (agent) agent->setIsStopped(true);
            fade(settings.idleClip);
            break;
        case AnimalState::Wander:
            // While wandering the timer counts up towards patience_; in the other timed states it
            // counts down to zero.
            timer_ = 0.0f;
            setSpeed(settings.walkSpeed);
            wander();
            fade(settings.walkClip);
            break;
        case AnimalState::Alert:
            if (agent) agent->setIsStopped(true);
            fade(settings.alertClip.empty() ? settings.idleClip : settings.alertClip);
            break;
        case AnimalState::Flee:
            timer_ = settings.fleeTime;
            setSpeed(settings.runSpeed);
            fade(settings.runClip);
            break;
        case AnimalState::Chase:
            timer_ = 0.0f;
            // A goal this far off makes the first chase step request a path at once, whatever the
            // target's position.
            chaseGoal_ = glm::vec3(1e30f);
            setSpeed(settings.runSpeed);
            if (agent) agent->setIsStopped(false);
            fade(settings.runClip);
            break;
        case AnimalState::Attack:
            if (agent) agent->setIsStopped(true);
            fade(settings.idleClip);
            break;
        case AnimalState::Dead:
            timer_ = 0.0f;
            if (agent) {
                agent->setIsStopped(true);
                agent->resetPath();
            }
            fade(settings.deathClip);
            break;
    }
}

void AnimalAI::wander() {
    nav::NavAgent* agent = agent_.get();
    // The field is reused: here it limits the length of a walk, while for a hunter it is the time
    // left to wait for its turn.
    patience_ = 0.0f;
    if (!agent) return;
    agent->setIsStopped(false);
    for (int i = 0; i < kWanderTries && !hasTarget_; ++i) {
        // Points are drawn around home, not around the animal, so one that fled far walks back.
        const glm::vec2 d = Random::insideUnitCircle() * settings.wanderRadius;
        hasTarget_ = agent->setDestination(inRange(home_ + glm::vec3(d.x, 0.0f, d.y)));
    }
    // A walk that takes far longer than the straight way there ends in
    // grazing rather than in pushing forever; one back from a flight is long.
    const float way =
        std::max(settings.wanderRadius, flatDistance(agent->destination(), transform().position()));
    // With a way of 10 and a walking speed of 1 the limit is 5 + 40 = 45 seconds.
    patience_ = 5.0f + 4.0f * way / std::max(0.1f, settings.walkSpeed);
}

bool AnimalAI::arrived() const {
    const nav::NavAgent* agent = agent_.get();
    // A path still being worked out does not count as arrival.
    return agent && agent->hasPath() && !agent->pathPending() &&
           agent->remainingDistance() <= std::max(agent->stoppingDistance(), settings.arriveDistance);
}

void AnimalAI::onFrame() {
    const float dt = Time::deltaTime();
    switch (state_) {
        case AnimalState::Graze:
            lookAround(dt);
            // lookAround may have started a hunt or a flight. Going on would then run down the new
            // state's timer and could send the animal off to wander.
            if (state_ != AnimalState::Graze) break;
            timer_ -= dt;
            if (timer_ <= 0.0f) enter(AnimalState::Wander);
            break;
        case AnimalState::Wander:
            lookAround(dt);
            if (state_ != AnimalState::Wander) break;
            timer_ += dt;
            if (!hasTarget_ || !agent_ || timer_ > patience_ || arrived()) enter(AnimalState::Graze);
            break;
        case AnimalState::Alert: {
            if (!huntPending_) lookAround(dt);
            if (state_ != AnimalState::Alert) break;
            // One that turned on something squares up to it; one that only
            // heeds freezes as it stood, head up.
            if (GameObject* t = target_.get(); huntPending_ && t) face(t->transform().position(), dt);
            timer_ -= dt;
            if (timer_ > 0.0f) break;
            if (huntPending_) {
                tryCharge();
            } else {
                enter(AnimalState::Graze);
            }
            break;
        }
        case AnimalState::Flee:
            timer_ -= dt;
            // Arrival counts only if a destination was accepted; otherwise time alone ends the
            // flight.
            if (timer_ > 0.0f && !(hasTarget_ && arrived())) break;
            if (chargeAfterFlight_) {
                chargeAfterFlight_ = false;
                // Back at its charge distance, the hunter squares up again and asks for its turn
                // anew through tryCharge, with the same target and the patience it had left.
                huntPending_ = true;
                enter(AnimalState::Alert);
                timer_ = settings.reactionTime;
                call();
            } else {
                enter(AnimalState::Graze);
            }
            break;
        case AnimalState::Chase:
            chase(dt);
            break;
        case AnimalState::Attack:
            strikeStanding(dt);
            break;
        case AnimalState::Dead:
            break;
    }
}

// What a calm animal notices: a bold one the player (or prey) within sight,
// a shy one the player, which it runs from.
void AnimalAI::lookAround(float dt) {
    lookTimer_ -= dt;
    if (lookTimer_ > 0.0f) return;
    lookTimer_ = kLookInterval;
    // Wary animals do not react to what they see here, only to shots, hits and wounds.
    if (settings.aggression == kWary) return;
    const glm::vec3 p = transform().position();
    GameObject* seen = player();
    if (seen && glm::distance(seen->transform().position(), p) > settings.sightRadius) seen = nullptr;
    if (settings.aggression == kShy) {
        if (seen) takeFlight(seen->transform().position());
        return;
    }
    if (!seen && !settings.preyTag.empty()) {
        // Prey is considered only when the player is not in sight, and the first match in roster
        // order is taken, not the nearest.
        for (AnimalAI* a : AnimalRoster::of(engine()).animals()) {
            if (a != this && !a->isDead() && a->gameObject().compareTag(settings.preyTag) &&
                glm::distance(a->transform().position(), p) <= settings.sightRadius) {
                seen = &a->gameObject();
                break;
            }
        }
    }
    if (seen) hunt(*seen);
}

void AnimalAI::chase(float dt) {
    GameObject* t = target_.get();
    if (!t || targetDown(*t)) {
        enter(AnimalState::Graze);
        return;
    }
    const glm::vec3 goal = t->transform().position();
    const float d = glm::distance(transform().position(), goal);
    if (d > settings.giveUpDistance) {
        enter(AnimalState::Graze);
        return;
    }
    timer_ -= dt;
    if (nav::NavAgent* agent = agent_.get();
        agent && timer_ <= 0.0f && glm::distance(goal, chaseGoal_) > kRepathDistance) {
        // The goal is recorded only when the agent accepts it, so a refused one is tried again
        // after the interval.
        if (agent->setDestination(goal)) chaseGoal_ = goal;
        timer_ = kRepathInterval;
    }
    if (d > settings.attackDistance) return;
    // A running attacker stays in Chase and strikes on the move; others stop and change to Attack.
    if (settings.runAttack) {
        attack_.running(dt, attackContext(*t));
    } else {
        enter(AnimalState::Attack);
    }
}

void AnimalAI::strikeStanding(float dt) {
    GameObject* t = target_.get();
    if (!t || targetDown(*t)) {
        enter(AnimalState::Graze);
        return;
    }
    const glm::vec3 goal = t->transform().position();
    face(goal, dt);
    const float d = glm::distance(transform().position(), goal);
    // The gap between the two limits stops the animal flipping between states. With an attack
    // distance of 2 it strikes up to 2, stands and turns up to 2.5, and gives chase beyond that.
    if (d > kReachSlack * settings.attackDistance) {
        enter(AnimalState::Chase);
        return;
    }
    if (d <= settings.attackDistance) attack_.standing(dt, attackContext(*t));
    if (!settings.useAnimations) return;
    if (anim::ClipPlayer* clips = clips_.get()) {
        const bool striking = std::any_of(settings.attackClips.begin(), settings.attackClips.end(),
                                          [&](const std::string& c) { return clips->isPlaying(c); });
        // Idle returns only when no attack clip is playing, so a strike is not cut short.
        if (!striking) fade(settings.idleClip);
    }
}

// Each target takes packSize chargers at a time (hunters outside the kit
// count too); of those watching it that may charge, the nearest go first.
bool AnimalAI::mayCharge(const GameObject& target) const {
    if (!inChargeArc(*this, target)) return false;
    const glm::vec3 at = target.transform().position();
    const float mine = flatDistance(transform().position(), at);
    const AnimalRoster& roster = AnimalRoster::of(engine());
    int ahead = roster.huntersOutsideTheKit(target);
    for (const AnimalAI* a : roster.animals()) {
        if (a == this || a->target_.get() != &target) continue;
        const bool charging = a->state_ == AnimalState::Chase || a->state_ == AnimalState::Attack ||
                              (a->state_ == AnimalState::Flee && a->chargeAfterFlight_);
        const bool nearerWatcher = a->state_ == AnimalState::Alert && a->huntPending_ &&
                                   flatDistance(a->transform().position(), at) < mine &&
                                   inChargeArc(*a, target);
        // With a packSize of 2, one charger and one nearer watcher make 2 ahead, so this animal
        // waits. A hunter backing off counts as charging and keeps its place.
        if (charging || nearerWatcher) ++ahead;
    }
    // A packSize of zero or less still lets one animal charge.
    return ahead < std::max(1, settings.packSize);
}

bool AnimalAI::targetDown(const GameObject& target) const {
    if (!target.activeInHierarchy()) return true;
    // A target without an AnimalAI, such as a player, counts as down only when it is inactive.
    const AnimalAI* kit = target.getComponent<AnimalAI>();
    return kit && kit->isDead();
}

GameObject* AnimalAI::player() {
    // Looked up on first need and kept; while the reference is empty, each call searches again.
    if (!player_ && !settings.playerTag.empty()) {
        if (GameObject* p = engine().findWithTag(settings.playerTag)) player_ = ObjectRef(p);
    }
    return player_.get();
}

AnimalAttack::Context AnimalAI::attackContext(GameObject& target) const {
    return AnimalAttack::Context{settings, target, transform().position(), voice_.get(),
                                 settings.useAnimations ? clips_.get() : nullptr};
}

glm::vec3 AnimalAI::inRange(glm::vec3 point) const {
    const auto within = [&point](const glm::vec3& centre, float radius) {
        // A radius of zero or less sets no limit.
        if (!(radius > 0.0f)) return;
        const glm::vec3 off = flat(point - centre);
        const float len = glm::length(off);
        if (len <= radius) return;
        // A point 15 from the centre with a radius of 10 is moved to 10 along the same line; its
        // height stays.
        const glm::vec3 in = centre + off * (radius / len);
        point = {in.x, point.y, in.z};
    };
    within(home_, settings.roamRadius);
    // Applied last, so this circle decides where the two do not overlap.
    within(settings.rangeCentre, settings.rangeRadius);
    return point;
}

void AnimalAI::face(const glm::vec3& point, float dt) {
    const glm::vec3 to = flat(point - transform().position());
    if (glm::length(to) < 1e-3f) return;
    glm::vec3 euler = transform().eulerAngles();
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    // Gives the shorter way round: from 350 to 10 degrees the difference of -340 becomes 20. With
    // a turnSpeed of 120 and a frame of 0.1 s, 12 of those are turned now.
    const float delta = std::remainder(wanted - euler.y, 360.0f);
    const float step = settings.turnSpeed * dt;
    euler.y += std::clamp(delta, -step, step);
    transform().setEulerAngles(euler);
}

void AnimalAI::setSpeed(float speed) const {
    if (nav::NavAgent* agent = agent_.get()) agent->setSpeed(speed);
}

void AnimalAI::fade(const std::string& clip) const {
    if (!settings.useAnimations) return;
    anim::ClipPlayer* player = clips_.get();
    // A clip that is unnamed or not present is skipped, and whatever is playing goes on.
    if (player && !clip.empty() && player->hasClip(clip)) player->crossFade(clip);
}

void AnimalAI::call() const {
    if (audio::AudioSource* voice = voice_.get(); voice && settings.alertSound)
        voice->playOneShot(settings.alertSound);
}

}  // namespace platform::ai
