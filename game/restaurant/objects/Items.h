#pragma once
// What the waiter carries or the kitchen sets out: a dish, a drink, a snack, a clean or dirty
// plate, an order ticket. The task fields are the content: the task state is the eItemType
// (kNoItem: nothing), the task table the table it is for (99: the drive-through), the task count
// the number of copies, drawn as a stack. Dishes for a table wear a number tag.
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"

class cPictureStack;
namespace UI {
class cPicture;
}

// The table number that stands for the drive-through.
const i32 kDriveTable = 99;

class cGMItem : public iGMObject {
public:
    explicit cGMItem(UI::cControl* parent);
    ~cGMItem() override;

    eObjectKind getKind() const override { return eObjectKind::ITEM; }
    // The base's set-up, the stack and the number tag, then "COMMON" of the items file.
    void create() override;
    // The object's keys from this ini; the tag's "PICTURE_NUMBER", "items_offset" and the
    // stack's keys always from the items file's own sections.
    void load(const iIni& ini, const LMH::String& section) override;
    // The children, then the refresh of the pictures from the task fields.
    void update() override;

    // The pictures every item shares, read from the items file; once per level.
    static void loadItemPictures();

    cPictureStack* getStack() const { return m_stack; }
    UI::cPicture* getNumberTag() const { return m_numberTag; }
    const sVector2& getItemsOffset() const { return m_itemsOffset; }

    static const char* const kItemsIni;

private:
    void refresh();

    UI::cPicture* m_numberTag = nullptr;
    sVector2 m_itemsOffset;
    cPictureStack* m_stack = nullptr;
    // The tag's image built for this table number and that set of pictures: the refresh runs
    // every frame and builds a name only when they change.
    i32 m_tagTable = -1;
    // The shared picture the stack was last given, and from which set of pictures.
    const LMH::String* m_stackPicture = nullptr;
    u32 m_stackPictureSet = 0;
    u32 m_tagPictureSet = 0;
    LMH::String m_tagPicture;
};
