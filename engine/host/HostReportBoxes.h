#pragma once
// Message boxes with own buttons and the video facts for an error report. They work without
// SDL video started; with no desktop to show them on, the text goes to standard error.
#include <string>
#include <vector>

namespace Host {

// A modal box with the buttons in the order given (UTF-8). Returns the index of the button
// pressed, escapeIndex when the box is closed otherwise, and -1 when it can't be shown (SDL's
// box needs X core fonts or zenity; the text then goes to standard error). defaultIndex answers
// Return, escapeIndex Escape (-1: none).
int showButtonsBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultIndex, int escapeIndex, bool warningIcon);

// The SDL video driver and every display's modes, one per line; empty when SDL video is not
// started. Main thread only.
std::string describeVideoForReport();

}  // namespace Host
