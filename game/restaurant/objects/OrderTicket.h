#pragma once
// The order desk: it waits for the waiter, plays its working animation once after each visit,
// and otherwise shows its idle, hovered or active picture.
#include "restaurant/objects/GameplayObject.h"

class cOrder : public iGMObject {
public:
    explicit cOrder(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::ORDER; }
    // Waiting from the start: task state 10, table 0, count 1.
    void create() override;
    // Shows the idle picture at once.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
};
