#pragma once
// The closing flag of the game's main loop, read by the audio players every frame to silence
// everything while the game shuts down. The loop lives in the game shell, which the engine must
// not include, so the shell installs a query here instead.
#include <functional>

// Installs the query (an empty one removes it).
void setAudioClosingQuery(std::function<bool()> query);
// The query's answer; false when none is installed.
bool isAudioClosing();
