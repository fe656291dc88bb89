/*
 * Shows at most one pair of speaker pictures, chosen on each update from the MOOD upgrade level.
 * create must run before load, because load fills the pictures that create made.
 */
#include "restaurant/objects/Speakers.h"

#include "core/Conversions.h"
#include "progress/UserData.h"
#include "ui/Picture.h"

void cSpeakers::create() {
    iGMObject::create();
    for (i32 n = 0; n < kPairs; ++n) {
        m_left[n] = static_cast<UI::cPicture*>(UI::createPicture(this));
        m_right[n] = static_cast<UI::cPicture*>(UI::createPicture(this));
        m_left[n]->init();
        m_right[n]->init();
    }
}

void cSpeakers::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    getPicture()->hide();
    for (i32 n = 0; n < kPairs; ++n) {
        const LMH::String name = LMH::String("SPEAKER_") + LMH::toString(n + 1);
        m_left[n]->load(ini, name + "_L");
        m_right[n]->load(ini, name + "_R");
    }
}

void cSpeakers::update() {
    iGMObject::update();
    const i32 level = cUserData::getInstance()->upgradeLevels[i32(eUpgrade::MOOD)];
    for (i32 n = 0; n < kPairs; ++n) {
        // Level 1 shows pair 1; level 0, or any level above 3, shows none.
        const bool shown = n + 1 == level;
        for (UI::cPicture* picture : {m_left[n], m_right[n]}) {
            if (shown)
                picture->show();
            else
                picture->hide();
        }
    }
}
