// The autoplayer: a deterministic player that reads the game's records before each frame
// and sets keys in the same key array a person's keys reach.
#pragma once

// Installs the autoplayer as the input source (the frame hook of the platform layer).
void start_autoplay();
