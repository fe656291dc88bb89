#pragma once
// The check button: a picture and a caption like the picture button, with a second set of state
// textures shown while it is checked. A press held on it and released over it toggles it, after
// the click listeners ran (they see the value from before).
#include "ui/Button.h"

namespace UI {

class cPicture;
class cText;

class cCheckButton : public iButton {
public:
    explicit cCheckButton(cControl* parent);
    ~cCheckButton() override;

    u32 getTypeId() const override { return CONTROL_TYPE_CHECK_BUTTON; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_CHECK_BUTTON || id == CONTROL_TYPE_BUTTON_BASE || id == CONTROL_TYPE_CONTROL;
    }
    // The button keys, "text" and the caption's own keys, "texture_<state>_checked" and "checked".
    void load(const iIni& ini, const LMH::String& section) override;
    void init() override;

    void setLocalizedText(const LMH::String& key) override;
    void setText(const LMH::String& text) override;
    const LMH::String& getText() const override;
    const LMH::String& getTextKey() const override;
    void setState(u32 state) override;
    void applyState() override;

    const LMH::String& getCheckedTexture(u32 state) const { return m_checkedTextures[state]; }
    cText* getTextControl() const { return m_text; }
    cPicture* getPicture() const { return m_picture; }

    // Owners read and write it directly, then call applyState.
    bool checked = false;

protected:
    cText* getCaption() const override { return m_text; }

private:
    const LMH::String& textureOf(u32 state) const;

    LMH::String m_checkedTextures[kButtonStateCount];
    cPicture* m_picture = nullptr;
    cText* m_text = nullptr;
};

// The factory's creator for "check_button".
cControl* createCheckButtonControl(cControl* parent);

}  // namespace UI
