#pragma once
// The thought cloud over a customer (a table's group, the drive-through, the phone): a cloud
// picture with one picture inside that shows what is wanted, each thought with its own image and
// place, and an optional curve that moves the inner picture while a thought is shown.
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "ui/Picture.h"

class cCurveController;

class cGMCloud : public UI::cPicture {
public:
    static constexpr i32 kThoughtCount = 4;
    // The thought value of an empty cloud.
    static constexpr i32 kNoThought = kThoughtCount;
    static const char* const kIni;

    explicit cGMCloud(UI::cControl* parent);

    // The thought picture, then the cloud picture; "COMMON" of the clouds file; hidden with no
    // thought.
    void create();
    void init() override { create(); }
    // The picture keys, "click_area", the "CLOUD" and "BASE" pictures, each thought's "picture"
    // and "position", and a thought curve when "curve" and "folder" are both set.
    void load(const iIni& ini, const LMH::String& section) override;

    // Shows the cloud with that thought; the same thought again changes nothing.
    void showThought(eThought thought);
    void clearThought();
    // kNoThought when empty; -1 before create.
    i32 getThought() const { return m_thought; }

    // The point (in the parent's coordinates) taken into the cloud's own space as it is drawn
    // (position, mirroring), against the click polygon; false while hidden or disabled and for
    // fewer than 3 points.
    bool hitTest(const sVector2& point);

    UI::cPicture* getThoughtPicture() const { return m_thoughtPicture; }
    UI::cPicture* getCloudPicture() const { return m_cloudPicture; }
    // Null when the section names no curve.
    cCurveController* getThoughtCurve() const { return m_thoughtCurve; }

private:
    UI::cPicture* m_thoughtPicture = nullptr;
    UI::cPicture* m_cloudPicture = nullptr;
    LMH::String m_thoughtImages[kThoughtCount];
    sVector2 m_thoughtOffsets[kThoughtCount];
    i32 m_thought = -1;
    cCurveController* m_thoughtCurve = nullptr;
    cPolygon m_clickArea;
};
