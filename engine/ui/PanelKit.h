#pragma once
// The panel kit's own class ids for the control factory: "game_panel", "hint_popup",
// "picture_hl" and "picture_stack". The application registers them after the built-in widgets.
namespace UI {
void registerPanelKitControls();
// For tests and shutdown.
void unregisterPanelKitControls();
}  // namespace UI
