#pragma once
// The speakers beside the kitchen: decoration that shows the pair of pictures of the MOOD
// upgrade's level, none at level 0.
#include "restaurant/objects/GameplayObject.h"

class cSpeakers : public iGMObject {
public:
    static const i32 kPairs = 3;

    explicit cSpeakers(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::SPEAKERS; }
    void create() override;
    // The object keys of the section, then the pairs from "SPEAKER_<n>_L" and "SPEAKER_<n>_R".
    // The file is the kitchen's: its picture stays the kitchen's alone (the body stays hidden).
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // Decoration: the kitchen's click area stays the kitchen's.
    bool hitTest(const sVector2&) override { return false; }

    // n = 1 to 3.
    UI::cPicture* getLeft(i32 n) const { return m_left[n - 1]; }
    UI::cPicture* getRight(i32 n) const { return m_right[n - 1]; }

private:
    UI::cPicture* m_left[kPairs] = {};
    UI::cPicture* m_right[kPairs] = {};
};
