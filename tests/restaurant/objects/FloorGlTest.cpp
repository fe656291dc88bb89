// The shipped world-1 drink station, a dish on a kitchen plate and a thought cloud, each drawn
// alone through OpenGL from the shipped files and read back: the drawn pixels lie where the
// object's ini puts its picture and fill most of it. Then every shipped level's floor, built by
// the location as the game builds it, drawn in its first frame: each object shows its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "core/StringManager.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/Texture.h"
#include "progress/EnumNames.h"
#include "progress/UserData.h"
#include "restaurant/VideoTest.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/play/Location.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/ShippedFiles.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"
#include "ui/UiGlStage.h"

namespace {

struct sBox {
    int left, top, right, bottom;  // right and bottom exclusive
    int area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
};

// The box of the pixels that differ from the black clear colour; empty when none does.
sBox drawnBox(const sFrameCapture& capture) {
    sBox box{int(capture.width), int(capture.height), 0, 0};
    for (u32 y = 0; y < capture.height; ++y)
        for (u32 x = 0; x < capture.width; ++x) {
            const uifixture::sRgb p = uifixture::pixelAt(capture, int(x), int(y));
            if (p.r + p.g + p.b <= 12) continue;
            box.left = std::min(box.left, int(x));
            box.top = std::min(box.top, int(y));
            box.right = std::max(box.right, int(x) + 1);
            box.bottom = std::max(box.bottom, int(y) + 1);
        }
    return box;
}

// The drawn pixels stay inside the expected box (a pixel of filtering slack) and span most of it.
void expectDrawnIn(const sFrameCapture& capture, const sBox& want, const char* what) {
    SCOPED_TRACE(what);
    const sBox got = drawnBox(capture);
    ASSERT_GT(got.area(), 0) << "nothing drawn";
    EXPECT_GE(got.left, want.left - 1);
    EXPECT_GE(got.top, want.top - 1);
    EXPECT_LE(got.right, want.right + 1);
    EXPECT_LE(got.bottom, want.bottom + 1);
    EXPECT_GE(got.area() * 2, want.area()) << "drawn " << got.left << "," << got.top << " to " << got.right << ","
                                           << got.bottom;
}

sVector2 vectorOf(const iIni& ini, const char* section, const char* key) {
    sVector2 value;
    EXPECT_TRUE(LMH::fromString(ini.getValue(section, key), value)) << section << " " << key;
    return value;
}

sPoint sizeOf(iResourceManager& resources, const LMH::String& texture) {
    return resources.getResource(texture)->getSize();
}

// A picture of the given size centred on the point.
sBox centredBox(const sVector2& at, const sPoint& size) {
    const int left = int(at.x - f32(size.x) / 2.0f + 0.5f), top = int(at.y - f32(size.y) / 2.0f + 0.5f);
    return sBox{left, top, left + size.x, top + size.y};
}

sBox unite(const sBox& a, const sBox& b) {
    return sBox{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The box of the lit pixels inside the box; empty when none is lit.
sBox litBoxWithin(const sFrameCapture& capture, const sBox& box) {
    sBox lit{box.right, box.bottom, box.left, box.top};
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, int(capture.height)); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, int(capture.width)); ++x) {
            const uifixture::sRgb p = uifixture::pixelAt(capture, x, y);
            if (p.r + p.g + p.b <= 12) continue;
            lit.left = std::min(lit.left, x);
            lit.top = std::min(lit.top, y);
            lit.right = std::max(lit.right, x + 1);
            lit.bottom = std::max(lit.bottom, y + 1);
        }
    return lit;
}

// Where a centred picture of the size lands on the screen through the matrix.
sBox screenBox(const sMatrix3& world, const sPoint& size) {
    const f32 w = f32(size.x) * 0.5f, h = f32(size.y) * 0.5f;
    f32 left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const sVector2& corner : {sVector2(-w, -h), sVector2(w, -h), sVector2(-w, h), sVector2(w, h)}) {
        const sVector2 at = corner * world;
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    return sBox{int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)), int(std::ceil(bottom))};
}

// The size a picture section shows: one frame of a strip (a frame count above 1 or a sequence),
// else the whole picture.
sPoint shownSize(iResourceManager& resources, const iIni& ini, const LMH::String& section) {
    u32 count = 1;
    LMH::fromString(ini.getValue(section, "anim_frame_count"), count);
    if (count > 1 || !ini.getValue(section, "anim_sequence").isEmpty()) {
        const sVector2 frame = vectorOf(ini, section.toUtf8().c_str(), "anim_frame_size");
        return sPoint(i32(frame.x), i32(frame.y));
    }
    return sizeOf(resources, ini.getValue(section, "picture"));
}

// The object file of each floor object, under config/game/objects/world_<n>/.
struct sFloorFile {
    eObjectKind kind;
    const char* file;
};
const sFloorFile kFloorFiles[] = {
    {eObjectKind::TABLE, "table.ini"},
    {eObjectKind::TRASH, "trash.ini"},
    {eObjectKind::ORDER, "order.ini"},
    {eObjectKind::DRIVE, "drive.ini"},
    {eObjectKind::PODIUM, "podium.ini"},
    {eObjectKind::DRINK_STATION, "drink_station.ini"},
    {eObjectKind::SNACK_STATION, "snack_station.ini"},
    {eObjectKind::PHONE, "phone.ini"},
    {eObjectKind::KITCHEN, "kitchen.ini"},
};

const char* floorFileOf(eObjectKind kind) {
    for (const sFloorFile& entry : kFloorFiles)
        if (entry.kind == kind) return entry.file;
    return nullptr;
}

class FloorGlTest : public restaurantgl::VideoTest {};

TEST_F(FloorGlTest, AShippedStationPlateAndCloudAreDrawnWhereTheirFilesPutThem) {
    uifixture::cShippedFiles shipped;
    uifixture::cUiGlStage stage;
    std::string error;
    ASSERT_TRUE(stage.open("floor", error)) << error;
    uifixture::cManualTime time;
    cResourceManager resources;
    for (const char* group : {"config", "game/objects/world_1", "game/items", "game/clouds"})
        resources.load(LMH::String(group));
    cUserData userData;
    cGMItem::loadItemPictures();
    {
        uifixture::cScopedRoot root;
        auto step = [&]() -> const sFrameCapture& {
            time.step(16);
            UI::updateAll();
            return stage.drawFrame();
        };
        auto showOnly = [&](UI::cControl* shown) {
            for (UI::cControl* child : root.control->getChildren()) {
                if (child == shown)
                    child->show();
                else
                    child->hide();
            }
        };

        // The drink station, brewing, moved from its place in the room to (700, 400) of the stage:
        // its WORK frames stand on its point by their offset.
        const LMH::String stationFile("config/game/objects/world_1/drink_station.ini");
        const iIni& stationIni = *resources.getIni(stationFile);
        const sVector2 stationAt(700.0f, 400.0f);
        cDrinkStation* station = new cDrinkStation(root.control);
        station->init();
        station->load(stationIni, "COMMON");
        station->setPosition(stationAt);
        station->enable();
        station->activate();

        // A dish for table 2 on the first counter place of a kitchen standing at (300, 450).
        const iIni& kitchenIni = *resources.getIni(LMH::String("config/game/objects/world_1/kitchen.ini"));
        UI::cControl* kitchen = new UI::cControl(root.control);
        kitchen->setPosition(sVector2(300.0f, 450.0f));
        kitchen->enable();
        kitchen->activate();
        cPlate* plate = new cPlate(kitchen);
        plate->init();
        plate->load(kitchenIni, "PLATE_1");
        plate->show();
        plate->setTaskState(i32(eItemType::FOOD));
        plate->setTaskTable(2);
        plate->setTaskCount(1);

        // A cloud with the order thought, over a group standing at (150, 250).
        cGMCloud* cloud = new cGMCloud(root.control);
        cloud->init();
        cloud->setPosition(sVector2(150.0f, 250.0f));
        cloud->showThought(eThought::THINK_ORDER);

        {
            showOnly(station);
            step();
            ASSERT_EQ(station->getVisualState(), i32(eVisualState::WORK));
            // Pictures are centred on their place.
            const sVector2 at = stationAt + vectorOf(stationIni, "WORK", "offset");
            const sVector2 frameSize = vectorOf(stationIni, "WORK", "anim_frame_size");
            expectDrawnIn(step(), centredBox(at, sPoint(i32(frameSize.x), i32(frameSize.y))), "drink station");
        }
        {
            showOnly(kitchen);
            plate->startAppear();
            // Past the appear curve: the dish bobs in its idle loop from here on.
            for (int i = 0; i < 120 && !plate->getIdleController(); ++i) step();
            ASSERT_NE(plate->getIdleController(), nullptr);
            const sVector2 at = sVector2(300.0f, 450.0f) + vectorOf(kitchenIni, "PLATE_1", "position");
            const iIni& items = *resources.getIni(LMH::String(cGMItem::kItemsIni));
            const sPoint food = sizeOf(resources, items.getValue("FOOD", "picture"));
            // The table's number tag sits on the dish's corner.
            const sBox tag = centredBox(at + vectorOf(items, "PICTURE_NUMBER", "position"),
                                        sizeOf(resources, items.getValue("PICTURE_NUMBER", "picture_template")
                                                               .replaceAll("#N#", "2", 0, false)));
            const sBox dish = unite(centredBox(at, food), tag);
            // The idle loop moves the dish a few pixels: allow for it.
            expectDrawnIn(step(), sBox{dish.left - 4, dish.top - 4, dish.right + 4, dish.bottom + 4}, "dish and its tag");
        }
        {
            showOnly(cloud);
            step();
            const iIni& clouds = *resources.getIni(LMH::String(cGMCloud::kIni));
            const sVector2 at = cloud->getPosition();
            const sBox tail = centredBox(at + vectorOf(clouds, "COMMON", "position"),
                                         sizeOf(resources, clouds.getValue("COMMON", "picture")));
            const sBox body = centredBox(at + vectorOf(clouds, "CLOUD", "position"),
                                         sizeOf(resources, clouds.getValue("CLOUD", "picture")));
            // The thought wobbles by a few pixels inside the cloud.
            sBox want = unite(tail, body);
            want = sBox{want.left - 3, want.top - 3, want.right + 3, want.bottom + 3};
            expectDrawnIn(step(), want, "cloud");
        }
    }
    UI::flushPendingReleases();
}

// Every level of every shipped pack, one after another in one window, built by the location from
// the files the game loop loads: after the first update pass, each floor object's own picture,
// drawn with everything else hidden, lights most of the box its file gives it.
TEST_F(FloorGlTest, EveryFloorObjectOfEveryShippedLevelIsDrawnInItsFirstFrame) {
    uifixture::cShippedFiles shipped;
    uifixture::cUiGlStage stage;
    std::string error;
    ASSERT_TRUE(stage.open("levels", error)) << error;
    uifixture::cManualTime time;
    cResourceManager resources;
    for (const char* group : {"config", "common", "fonts", "game"}) resources.load(LMH::String(group));
    cFontManager fonts(*resources.getIni(LMH::String("config/fonts.ini")));
    cStringManager strings;
    cUserData userData;
    Timer* gameTimer = time.getTimer(LMH::String("game"));
    // The floor's 2050 x 1517 location units inside the 800 x 600 window.
    const f32 floorScale = 0.375f;

    // The endless mode always plays the first level of its pack.
    struct sShippedPack {
        eGameMode mode;
        i32 world;  // 0-based
        const char* path;
    };
    const sShippedPack packs[] = {{eGameMode::CAREER, 0, "packs/1/0.pvk"},
                                  {eGameMode::CAREER, 1, "packs/2/0.pvk"},
                                  {eGameMode::CAREER, 2, "packs/3/0.pvk"},
                                  {eGameMode::ENDLESS, 1, "packs/2/endless.pvk"}};
    for (const sShippedPack& pack : packs) {
        SCOPED_TRACE(pack.path);
        const bool endless = pack.mode == eGameMode::ENDLESS;
        i32 levels = 0;
        sLevelData data;
        for (i32 index = 0; (index == 0 || !endless) && readLevelPack(data, LMH::String(pack.path), index); ++index) {
            SCOPED_TRACE("level " + std::to_string(index + 1));
            ++levels;
            userData.mode = pack.mode;
            userData.restaurant = userData.endlessRestaurant = pack.world;
            userData.level = index;
            uifixture::cScopedRoot root;
            cGMLocation* location = new cGMLocation(root.control);
            location->setTimer(gameTimer);
            ASSERT_EQ(testsupport::messageOf([&] { location->init(); }), "(nothing thrown)");
            location->setScale(sVector2(floorScale, floorScale));
            // The first frame of play.
            time.step(16);
            UI::updateAll();
            location->updateClosingTime();

            // The speakers show only the pair of their upgrade, and the drive-through is built
            // closed on the levels without cars.
            std::vector<iGMObject*> shown;
            for (iGMObject* object : location->getObjects())
                if (object->getKind() != eObjectKind::SPEAKERS &&
                    (object->getKind() != eObjectKind::DRIVE || location->getLevelData().driveOpen))
                    shown.push_back(object);
            for (UI::cControl* child : location->getChildren())
                if (std::find(shown.begin(), shown.end(), child) == shown.end()) child->hide();
            for (iGMObject* object : shown)
                for (UI::cControl* child : object->getChildren())
                    if (child != object->getPicture()) child->hide();
            const sFrameCapture& frame = stage.drawFrame();

            for (iGMObject* object : shown) {
                const eObjectKind kind = object->getKind();
                SCOPED_TRACE(enumNames<eObjectKind>().getName(kind).toUtf8());
                const char* file = floorFileOf(kind);
                ASSERT_NE(file, nullptr) << "a floor object without a known file";
                const iIni& ini = *resources.getIni(location->objectIni(file));
                // A station is loaded in IDLE and shows that look in its first frame: a state its
                // update picks reaches the picture in the next one.
                const LMH::String section =
                    kind == eObjectKind::TABLE
                        ? enumNames<eTableSize>().getName(static_cast<cTable*>(object)->getSize())
                        : enumNames<eVisualState>().getName(eVisualState::IDLE);
                const sBox want = screenBox(object->getPicture()->getWorldMatrix(), shownSize(resources, ini, section));
                const sBox got = litBoxWithin(frame, want);
                EXPECT_GE(got.area() * 2, want.area())
                    << section.toUtf8() << ": lit " << got.left << "," << got.top << " to " << got.right << ","
                    << got.bottom << " of " << want.left << "," << want.top << " to " << want.right << ","
                    << want.bottom;
            }
        }
        EXPECT_GT(levels, 0);
    }
}

}  // namespace
