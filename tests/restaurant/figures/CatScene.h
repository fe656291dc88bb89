#pragma once
// A cat over small strips, as the location creates it, on a game clock whose frames are exact
// in binary.
#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/figures/Cat.h"

namespace catscene {

// 100 ms frames on a game timer running 1.25 times as fast: 0.125 s of game time, exact in
// binary. The cat walks 25 px a frame from x -100 to 200 (12 frames); settling and the click
// reaction last two frames; the head turns by 0.25 of the sitting animation a frame (45 / 180).
const u32 kFrameMs = 100;
const sVector2 kStart(-100.0f, 300.0f);
const sVector2 kEnd(200.0f, 300.0f);

const char kCatIni[] =
    "[COMMON]\nstart_position = -100,300\nend_position = 200,300\nspeed = 200\nspeed_rotate = 45\n"
    "click_area = -30,-40,30,-40,30,0,-30,0\n"
    "[TAIL]\npicture = cat/tail.png\nposition = -20,-10\nanim_frame_size = 20,20\nanim_frame_count = 4\n"
    "anim_frame_delay = 0.1\nanim_looped = 1\n"
    "[MOVE_R]\npicture = cat/move.png\nanim_frame_size = 40,40\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 1\n"
    "[SIT_DOWN]\npicture = cat/sit_down.png\nanim_frame_size = 40,40\nanim_frame_count = 2\n"
    "anim_frame_delay = 0.125\nanim_looped = 0\n"
    "[CLICKED]\npicture = cat/clicked.png\nanim_frame_size = 40,40\nanim_frame_count = 2\n"
    "anim_frame_delay = 0.125\nanim_looped = 0\n"
    "[SIT]\npicture = cat/sit.png\nanim_frame_size = 40,40\nanim_frame_count = 5\nanim_length = 1\n"
    "anim_looped = 0\n";

class CatScene : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        gameTimer->setSpeed(1.25f);
        resources->addTexture("cat/tail.png", 80, 20);
        resources->addTexture("cat/move.png", 160, 40);
        resources->addTexture("cat/sit_down.png", 80, 40);
        resources->addTexture("cat/clicked.png", 80, 40);
        resources->addTexture("cat/sit.png", 200, 40);
    }
    cCat* makeCat(f32 comeIn, f32 comeOut, i32 visits, const std::string& text = kCatIni) {
        const iIni* ini = resources->addIni(cCat::kIni, text);
        cCat* cat = new cCat(location, comeIn, comeOut, visits);
        cat->init();
        cat->setup(*ini, "COMMON");
        return cat;
    }
    // Frames until the cat is in the state, at most the limit.
    void until(cCat& cat, i32 state, int limit = 200) {
        for (int i = 0; i < limit && cat.getState() != state; ++i) frame(kFrameMs);
        ASSERT_EQ(cat.getState(), state);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(kFrameMs);
    }
    // A press on the cat's body.
    void pressOn(cCat& cat) {
        input->mouse = cat.getWorldPosition() + sVector2(0.0f, -20.0f);
        input->fire(CONTROL_LEFT_DOWN);
    }
};

}  // namespace catscene
