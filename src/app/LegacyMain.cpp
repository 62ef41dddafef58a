#include "app/RunGame.h"
#include "content/legacy/LegacyScene.h"

// The single-player arena on its own: the real window, sound and preferences, no menu before it.
int main() { return RunGame(Content::Legacy::BuildList()); }
