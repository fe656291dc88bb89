#pragma once
// The panel that opens before an endless run: the endless hints of the world being played and
// one button that closes it. Laid out from "config/game/interface/panel_start_endless.ini"
// ("COMMON", "BUTTON", "PANEL_HINT"); the hints come from
// "config/game/interface/start_hint_endless.ini" and are built again on every opening.
#include <vector>

#include "core/String.h"
#include "ui/GamePanel.h"

class iIni;

namespace UI {
class cPicture;
class cText;
class iButton;
}  // namespace UI

// The hint pictures and texts of a start panel under its hint panel: the old ones are released,
// then prefix + "PICTURE_" + i (over "LEVEL_DEFAULT_PICTURE_" + i) for i = 1, 2, ... up to the
// first missing section, and the texts likewise from "TEXT_" and "LEVEL_DEFAULT_TEXT_".
struct sStartHints {
    std::vector<UI::cPicture*> pictures;
    std::vector<UI::cText*> texts;

    void rebuild(UI::cControl* hintPanel, const iIni& hints, const LMH::String& prefix);
    void clear();
};

class cGMStartEndlessPanel : public cGamePanel {
public:
    explicit cGMStartEndlessPanel(UI::cControl* parent);
    ~cGMStartEndlessPanel() override;

    void init() override;
    // Ignores the section: always "COMMON".
    void load(const iIni& ini, const LMH::String& section) override;
    void release() override;
    // Placed, then the hints of the endless world (the user data's endless restaurant) built.
    void onShow() override;

    UI::iButton* getButton() const { return m_button; }
    UI::cPicture* getHintPanel() const { return m_hintPanel; }
    const sStartHints& getHints() const { return m_hints; }

private:
    void onClick(UI::iButton* button);

    UI::iButton* m_button = nullptr;
    UI::cPicture* m_hintPanel = nullptr;
    sStartHints m_hints;
};
