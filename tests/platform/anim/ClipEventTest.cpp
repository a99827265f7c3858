/*
 * Checks when clip events fire and what their callbacks may do to the player and its object. At
 * 0.1 s a frame, an event fires in the frame whose step passes its normalised time, not on an
 * exact match. The callbacks write to locals of the test, which outlive the frames that run them.
 */
#include <any>
#include <map>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/core/Log.h"

using platform::GameObject;
using platform::Log;
using platform::anim::AnimationClip;
using platform::anim::AnimationEvent;
using platform::anim::ClipPlayer;
using platform::anim::ClipPose;
using platform::anim::WrapMode;

namespace {

struct Listener : platform::ComponentOf<Listener> {
    std::map<std::string, int> heard;
    void onMessage(std::string_view name, const std::any&) override { ++heard[std::string(name)]; }
};

TEST_F(AnimTest, LoopEventsFireOncePerPass) {
    std::vector<std::string> fired;
    AnimationClip clip = ramp("Walk", 0.4f, WrapMode::Loop);
    // Added before the earlier event at 0.1, yet the expected order follows clip time. A frame
    // advances 0.25 of this 0.4 s clip, so 0.1 falls in the first frame and 0.6 in the third.
    clip.addEvent(0.6f, [&](GameObject&) { fired.push_back("late"); });
    clip.addEvent(0.1f, [&](GameObject& o) { fired.push_back("early:" + o.name()); });
    clip.addEvent(AnimationEvent::message(0.6f, "Footstep"));
    auto* listener = model->addComponent<Listener>();
    player->addClip(std::move(clip));
    player->play("Walk");
    frames(10);  // 2.5 passes: 0.1, 0.6, 1.1, 1.6, 2.1
    const std::vector<std::string> expected{"early:Model", "late", "early:Model", "late", "early:Model"};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(listener->heard["Footstep"], 2);
}

TEST_F(AnimTest, OnceEventsAtBothEndsFireOnceAndMayChangeThePlayer) {
    int starts = 0;
    int ends = 0;
    AnimationClip shoot = ramp("Shoot", 0.5f, WrapMode::Once);
    shoot.addEvent(0.0f, [&](GameObject&) { ++starts; });
    shoot.addEvent(1.0f, [&](GameObject& o) {
        ++ends;
        // Starts another clip from inside the player's own update, so the player must cope with
        // its playing clips changing while events fire.
        o.getComponent<ClipPlayer>()->play("Idle");
    });
    player->addClip(std::move(shoot));
    player->addClip(still("Idle", {0, 0, 0}));
    player->play("Shoot");
    frames(1);
    EXPECT_EQ(starts, 1);
    frames(9);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player->isPlaying("Idle"));
    EXPECT_FALSE(player->isPlaying("Shoot"));
}

TEST_F(AnimTest, EventThatRemovesItsObjectIsSafe) {
    AnimationClip die = ramp("Die", 0.2f, WrapMode::Once);
    // The first frame reaches 0.5 and destroys the object that owns the player; the event at 0.6
    // would be due in the next.
    die.addEvent(0.5f, [](GameObject& o) { o.engine().destroy(&o); });
    die.addEvent(0.6f, [](GameObject&) {});
    player->addClip(std::move(die));
    player->play("Die");
    frames(3);
    EXPECT_EQ(engine().find("Model"), nullptr);
}

TEST_F(AnimTest, MissingPathIsReportedOnceAndRemovedChildrenAreSkipped) {
    player->addClip(AnimationClip("Mixed", 1.0f, WrapMode::Loop, [](float t, ClipPose& pose) {
        pose.setLocalPosition("Ghost", {t, 0, 0});
        // Added to the rest position, not the current one: five frames give t = 0.5 and x = 0.5,
        // where adding up frame by frame would give 1.5.
        pose.setLocalPosition("Part", pose.restPosition("Part") + glm::vec3(t, 0, 0));
    }));
    player->play("Mixed");
    frames(5);
    EXPECT_EQ(Log::count("ClipPlayer on 'Model': no child 'Ghost'"), 1u);
    EXPECT_NEAR(glm::distance(partPosition(), glm::vec3(0.5f, 5, 0)), 0.0f, 1e-4f)
        << "relative to the rest pose";
    engine().destroy(part);
    frames(3);
    EXPECT_TRUE(player->isPlaying("Mixed"));
}

}  // namespace
