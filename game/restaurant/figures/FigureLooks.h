#pragma once
// The customers' animations by look, read once per level: every figure of a look would otherwise
// read the same sections of its file again. The location keeps one for its level's life, while
// the looks' files stay loaded.
#include <map>
#include <memory>

#include "core/Types.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/objects/AnimationSet.h"

class iIni;

// One look's body and mask animation per customer state, with the state's delay range.
struct sFigureLook {
    static const i32 kStates = cHuman::kAnimatedStates;
    bool hasBody[kStates] = {};
    bool hasMask[kStates] = {};
    cAnimationPack body[kStates];
    cAnimationPack mask[kStates];
    f32 delayMin[kStates] = {};
    f32 delayMax[kStates] = {};

    // Each state's section and its "_MASK" section; "anim_delay" of the state's section.
    void load(const iIni& ini);
};

class cFigureLooks {
public:
    // The look read from the file, on its first use.
    const sFigureLook& get(const iIni& ini);
    std::size_t getCount() const { return m_looks.size(); }

private:
    std::map<const iIni*, std::unique_ptr<sFigureLook>> m_looks;
};
