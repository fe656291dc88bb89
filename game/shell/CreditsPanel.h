#pragma once
// The credits: pages of a name and a text (string-table keys, so they translate like every other
// text) with previous and next arrows and OK. Opened over the options panel; OK fires the closed
// event and hides. Laid out from "config/common/credits.ini" (loaded before init).
#include <vector>

#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "ui/GamePanel.h"

class iIni;

namespace UI {
class cText;
class iButton;
}  // namespace UI

class cCreditsPanel : public cGamePanel {
public:
    struct sPage {
        LMH::String name;
        LMH::String text;
    };

    explicit cCreditsPanel(UI::cControl* parent);
    ~cCreditsPanel() override;

    // Throws the lookup messages naming the layout when a button is missing. Ends hidden.
    void init() override;
    // Ignores the section: the panel from "COMMON", the texts from theirs, then "PAGE_1",
    // "PAGE_2", ... until one is missing.
    void load(const iIni& ini, const LMH::String& section) override;
    // Always opens on the first page.
    void onShow() override;

    // Held at the last page. With no pages both texts are empty and both arrows hidden.
    void showPage(u32 page);

    const std::vector<sPage>& getPages() const { return m_pages; }
    u32 getCurrentPage() const { return m_current; }
    UI::cText* getTitleText() const { return m_title; }
    UI::cText* getNameText() const { return m_name; }
    UI::cText* getPageText() const { return m_text; }
    UI::iButton* getPrevButton() const { return m_prev; }
    UI::iButton* getNextButton() const { return m_next; }
    UI::iButton* getOkButton() const { return m_ok; }

    // Fired by OK once the close has started.
    cEvent closedEvent;

private:
    void onPrev(UI::iButton*);
    void onNext(UI::iButton*);
    void onOk(UI::iButton*);

    UI::cText* m_title = nullptr;
    UI::cText* m_name = nullptr;
    UI::cText* m_text = nullptr;
    UI::iButton* m_prev = nullptr;
    UI::iButton* m_next = nullptr;
    UI::iButton* m_ok = nullptr;
    std::vector<sPage> m_pages;
    u32 m_current = 0;
};
