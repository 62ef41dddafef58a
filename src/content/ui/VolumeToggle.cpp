/*
 * Turns a press into a volume change for the music or the effects, then redraws the button from
 * the source's volume, keeping no on/off flag of its own.
 */
#include "content/ui/VolumeToggle.h"

#include "content/ui/Palette.h"
#include "core/audio/AudioManager.h"

namespace Content {

void VolumeToggle::OnCreate() {
    if (auto* button = GetComponent<Button>()) button->onClick.Add(this, &VolumeToggle::Toggle);
}

bool VolumeToggle::IsOn() const {
    auto audio = Managers::AudioManager::Instance();
    if (!audio) return true;
    const Ref<AudioSource>& source = music ? audio->musicSource : audio->sfxSource;
    // Without a service or a source the button reads as on.
    return !source || source->volume > 0;
}

void VolumeToggle::Toggle() {
    if (auto audio = Managers::AudioManager::Instance()) {
        // Switching on sets `onVolume`, not the level before muting: 0.3 goes to 0, then to 1 by
        // default.
        const float volume = IsOn() ? 0 : onVolume;
        if (music)
            audio->SetMusicVolume(volume);
        else
            audio->SetSfxVolume(volume);
    }
    Show();
}

void VolumeToggle::Show() {
    const bool on = IsOn();
    if (label) label->text = caption + (on ? ": ON" : ": OFF");
    if (face) face->color = on ? Palette::Teal * 0.8f : Palette::Locked;
}

}  // namespace Content
