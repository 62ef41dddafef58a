/*
 * Hands the full game's scenes to RunGame and returns its status.
 */
#include "app/RunGame.h"
#include "content/Scenes.h"

int main() { return RunGame(Content::BuildList()); }
