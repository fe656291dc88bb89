#pragma once
// The seating's small world-1 files for the chair, table, group and line tests: every picture
// they name is a loaded texture, the combo pays 100 per level, the VIP seat 500.
#include <string>

#include "LevelFixture.h"
#include "restaurant/Chair.h"
#include "restaurant/ThoughtCloud.h"

namespace seatingscene {

const char kChairIni[] =
    "[COMMON]\neffect_delay = 0.5\neffect_combo_offset = 0, -40\neffect_score_offset = 0, -60\n"
    "[CHAIR_NO_COLOR]\npicture = ch/none.png\n[CHAIR_RED]\npicture = ch/red.png\n"
    "[CHAIR_GREEN]\npicture = ch/green.png\n[CHAIR_BLUE]\npicture = ch/blue.png\n"
    "[CHAIR_YELLOW]\npicture = ch/yellow.png\n[CHAIR_PURPLE]\npicture = ch/purple.png\n"
    "[CHAIR_VIP]\npicture = ch/vip.png\n"
    "[COMBO_NONE]\npicture = ch/badge_none.png\n[COMBO_2]\npicture = ch/badge_2.png\n"
    "[COMBO_3]\npicture = ch/badge_3.png\n[COMBO_4]\npicture = ch/badge_4.png\n"
    "[CHAIR_BASE]\n[CHAIR_GLOW]\npicture = ch/glow.png\n[COMBO_BASE]\nposition = 12, -20\n";

const char kScoreIni[] = "[SCORE]\nchair_color_combo = 100\nvip_seat = 500\n";

const char kPeopleColors[] = "[COLORS]\ncolor_red = 1, 0, 0, 1\ncolor_blue = 0, 0, 1, 1\n";

class SeatingTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* name : {"ch/none.png", "ch/red.png", "ch/green.png", "ch/blue.png", "ch/yellow.png",
                                 "ch/purple.png", "ch/vip.png", "ch/badge_none.png", "ch/badge_2.png",
                                 "ch/badge_3.png", "ch/badge_4.png", "ch/glow.png"})
            resources->addTexture(name, 32, 32);
        resources->addIni("config/game/objects/world_1/chair.ini", kChairIni);
        resources->addIni("config/game/score.ini", kScoreIni);
        resources->addIni("config/game/people.ini", peopleIni());
    }
    // The people file; the group tests add their sections.
    virtual std::string peopleIni() const { return kPeopleColors; }
};

}  // namespace seatingscene
