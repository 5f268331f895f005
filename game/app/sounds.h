#pragma once
// How a game event becomes a sound: the sound mode, the limit of simultaneous sounds, the fallback
// to the default sound and to the beep, and the list of sounds still playing. The device work is a
// back end's: Qt Multimedia in the program, a recording one in tests.

#include "app/program_settings.h"

#include <vector>

namespace kelvo::app {

class TSoundBackEnd {
public:
    virtual ~TSoundBackEnd() = default;
    virtual void Beep() = 0;
    // Opens a device on the file; 0 when that fails, else the device's identifier (never reused).
    virtual int Open(const std::string& path) = 0;
    // Starts playing from the beginning; the back end reports the end through TSoundPlayer::SoundFinished.
    virtual bool Start(int device) = 0;
    virtual bool Close(int device) = 0;
};

class TSoundPlayer {
public:
    explicit TSoundPlayer(TSoundBackEnd& backEnd) : BackEnd(backEnd) {}

    int SoundMode = 0; // 0 no sound, 1 beep, 2 sound files
    int MaxVoices = DefaultMaxVoices;
    TSoundTable Files;

    void PlaySound(TEventSound sound);
    // A device has finished playing (or failed while playing).
    void SoundFinished(int device);
    // At the end of the local player's turn: with more than 4 sounds listed, every one is closed.
    void EndOfTurnHousekeeping();
    // At exit.
    void CloseAll();

    const std::vector<int>& Playing() const { return PlayingDevices; }

private:
    void PlayFile(const std::string& path);

    TSoundBackEnd& BackEnd;
    std::vector<int> PlayingDevices;
};

} // namespace kelvo::app
