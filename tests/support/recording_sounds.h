#pragma once
// A sound back end for tests: records every device call; opens, starts and closes fail on request.

#include "app/sounds.h"

#include <string>
#include <vector>

namespace kelvo::test {

class TRecordingBackEnd : public app::TSoundBackEnd {
public:
    std::vector<std::string> Calls;
    bool OpenFails = false;
    bool StartFails = false;
    int CloseFailures = 0; // how many of the next closes fail

    void Beep() override { Calls.push_back("beep"); }
    int Open(const std::string& path) override {
        Calls.push_back("open " + path);
        return OpenFails ? 0 : ++LastDevice;
    }
    bool Start(int device) override {
        Calls.push_back("start " + std::to_string(device));
        return !StartFails;
    }
    bool Close(int device) override {
        Calls.push_back("close " + std::to_string(device));
        if (CloseFailures == 0)
            return true;
        --CloseFailures;
        return false;
    }

private:
    int LastDevice = 0;
};

// A sound player whose every event has a file named after it, so the calls name the events played.
struct TNamedSounds {
    TNamedSounds() {
        Player.SoundMode = 2;
        Player.MaxVoices = 100;
        for (int event = 0; event < EventSoundCount; ++event)
            Player.Files[static_cast<std::size_t>(event)] =
                std::string(EventSoundNames[static_cast<std::size_t>(event)]);
    }
    // The events opened so far, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const std::string& call : BackEnd.Calls)
            if (call.starts_with("open "))
                played.push_back(call.substr(5));
        return played;
    }
    TRecordingBackEnd BackEnd;
    app::TSoundPlayer Player{BackEnd};
};

} // namespace kelvo::test
