/*
 * Switches the marker on for the owning client and off elsewhere.
 */
#include "content/characters/OwnPlayerMarker.h"

namespace Content::Characters {

void OwnPlayerMarker::OnSpawned() {
    if (marker) marker->SetActive(IsOwner());
}

}  // namespace Content::Characters
