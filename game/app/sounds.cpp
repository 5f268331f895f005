#include "app/sounds.h"

#include <algorithm>
#include <iterator>

namespace kelvo::app {

void TSoundPlayer::PlaySound(TEventSound sound) {
    if (SoundMode == 0)
        return;
    if (std::ssize(PlayingDevices) > MaxVoices + 1)
        return;
    if (SoundMode == 1) {
        BackEnd.Beep();
        return;
    }
    if (SoundMode != 2)
        return;
    if (!Files[sound].empty())
        PlayFile(Files[sound]);
    else if (!Files[soDefault].empty())
        PlayFile(Files[soDefault]);
    else
        BackEnd.Beep();
}

void TSoundPlayer::PlayFile(const std::string& path) {
    const int device = BackEnd.Open(path);
    if (device == 0) {
        BackEnd.Beep();
        return;
    }
    if (!BackEnd.Start(device)) {
        BackEnd.Close(device);
        BackEnd.Beep();
        return;
    }
    PlayingDevices.push_back(device);
}

void TSoundPlayer::SoundFinished(int device) {
    if (!BackEnd.Close(device))
        BackEnd.Close(device);
    // Dropped even when it would not close: a device kept listed would count against the voices
    // for good and, once the list is full, silence every sound.
    std::erase(PlayingDevices, device);
}

void TSoundPlayer::EndOfTurnHousekeeping() {
    if (PlayingDevices.size() > 4)
        CloseAll();
}

void TSoundPlayer::CloseAll() {
    for (const int device : PlayingDevices)
        BackEnd.Close(device);
    PlayingDevices.clear();
}

} // namespace kelvo::app
