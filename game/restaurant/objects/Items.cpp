#include "restaurant/objects/Items.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "progress/EnumNames.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/UIResources.h"

namespace {

const i32 kItemTypeCount = i32(eItemType::ORDER) + 1;

// Shared by every item of the level.
struct sItemPictures {
    LMH::String normal[kItemTypeCount];
    LMH::String hover[kItemTypeCount];
    LMH::String numberTemplate;
    // Changes with every load, so the items build their tag names again.
    u32 serial = 0;
};

sItemPictures& itemPictures() {
    static sItemPictures pictures;
    return pictures;
}

}  // namespace

const char* const cGMItem::kItemsIni = "config/game/items.ini";

cGMItem::cGMItem(UI::cControl* parent) : iGMObject(parent) {}

cGMItem::~cGMItem() = default;

void cGMItem::loadItemPictures() {
    const iIni& ini = UI::requireIni(LMH::String(kItemsIni));
    const LMH::String picture("picture");
    const LMH::String hoverSuffix("_HOVER");
    sItemPictures& pictures = itemPictures();
    for (i32 type = 0; type < kItemTypeCount; ++type) {
        const LMH::String& name = enumNames<eItemType>().getName(eItemType(type));
        pictures.normal[type] = ini.getValue(name, picture);
        pictures.hover[type] = ini.getValue(name + hoverSuffix, picture);
    }
    pictures.numberTemplate = ini.getValue("PICTURE_NUMBER", "picture_template");
    ++pictures.serial;
}

void cGMItem::create() {
    iGMObject::create();
    // An item is drawn by its stack: the body picture would sit in the draw set for nothing.
    getPicture()->hide();
    getPicture()->deactivate();
    const iIni& items = UI::requireIni(LMH::String(kItemsIni));
    // The stack first: at equal depth the tag draws over it.
    m_stack = static_cast<cPictureStack*>(createPictureStackControl(this));
    m_numberTag = static_cast<UI::cPicture*>(UI::createPicture(this));
    cGMItem::load(items, "COMMON");
}

void cGMItem::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    // Never the given ini's: a plate is loaded from the kitchen's, whose "COMMON" is the kitchen.
    const iIni& items = UI::requireIni(LMH::String(kItemsIni));
    m_numberTag->load(items, "PICTURE_NUMBER");
    LMH::fromString(items.getValue("COMMON", "items_offset"), m_itemsOffset);
    m_stack->load(items, "COMMON");
    m_stack->setStackOffset(m_itemsOffset);
    // The sections may name pictures of their own: the next refresh sets both again.
    m_stackPicture = nullptr;
    m_tagTable = -1;
    enable();
    activate();
}

void cGMItem::update() {
    iGMObject::update();
    refresh();
}

void cGMItem::refresh() {
    i32 type = getTaskState();
    const i32 table = getTaskTable();
    if (table == kDriveTable && type == i32(eItemType::FOOD)) type = i32(eItemType::FOOD_DRIVE);
    // kNoItem, and any value no item type has, shows nothing.
    if (type < 0 || type >= kItemTypeCount) {
        hide();
        return;
    }

    // Runs every frame: textures are set only when their names change.
    const sItemPictures& pictures = itemPictures();
    const i32 count = getTaskCount();
    m_stack->setCount(count > 0 ? u32(count) : 0u);
    const LMH::String& picture = isHovered() ? pictures.hover[type] : pictures.normal[type];
    if (&picture != m_stackPicture || pictures.serial != m_stackPictureSet) {
        if (m_stack->getTextureName() != picture) m_stack->setTextureName(picture);
        m_stackPicture = &picture;
        m_stackPictureSet = pictures.serial;
    }
    show();

    if (table > 0 && type == i32(eItemType::FOOD)) {
        if (table != m_tagTable || pictures.serial != m_tagPictureSet) {
            m_tagPicture = pictures.numberTemplate.replaceAll("#N#", LMH::toString(table));
            m_tagTable = table;
            m_tagPictureSet = pictures.serial;
            if (m_numberTag->getTextureName() != m_tagPicture) m_numberTag->setTextureName(m_tagPicture);
        }
        m_numberTag->show();
    } else {
        m_numberTag->hide();
    }
}
