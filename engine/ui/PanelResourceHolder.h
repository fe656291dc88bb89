#pragma once
// Keeps loaded, while it lives, every picture and curve set a panel's ini document names: each
// value ending in ".png", ".jpg", ".pvr" or ".curve" whose file exists, and the key names of the
// section "ADDITIONAL_RESOURCES".
#include <set>

#include "core/String.h"

class cPanelResourceHolder {
public:
    // Loads the ini document itself, then what it names.
    explicit cPanelResourceHolder(const LMH::String& iniName);
    // Unloads what it loaded, then the ini document.
    ~cPanelResourceHolder();
    cPanelResourceHolder(const cPanelResourceHolder&) = delete;
    cPanelResourceHolder& operator=(const cPanelResourceHolder&) = delete;

    const LMH::String& getIniName() const { return m_iniName; }
    const std::set<LMH::String>& getResources() const { return m_resources; }

private:
    void hold(const LMH::String& name);

    LMH::String m_iniName;
    std::set<LMH::String> m_resources;
};
