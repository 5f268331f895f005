#pragma once
// Sound devices on Qt Multimedia: one QSoundEffect per sound being played.

#include "app/sounds.h"

#include <QObject>

#include <map>
#include <vector>

class QSoundEffect;

namespace kelvo::app {

class TQtSoundBackEnd : public QObject, public TSoundBackEnd {
    Q_OBJECT
public:
    explicit TQtSoundBackEnd(QObject* parent = nullptr);

    void Beep() override;
    // 0 when the file cannot be read or is too short to be a sound; a file that does not decode is
    // reported through Finished.
    int Open(const std::string& path) override;
    bool Start(int device) override;
    bool Close(int device) override;

    // Qt Multimedia loads sounds on a thread of its own and can hang at exit when one is still
    // loading then, so the program lets loads finish (for at most the given time) before it ends.
    void WaitForLoading(int milliseconds);

signals:
    // Always delivered from the event loop, never from inside a call above, and only for a device
    // still open; the program connects it to TSoundPlayer::SoundFinished.
    void Finished(int device);

private:
    void ReportFinished(int device);

    bool Loading() const;

    std::map<int, QSoundEffect*> Effects;
    // Closed while still loading: deleted once the load has ended.
    std::vector<QSoundEffect*> Closing;
    int LastDevice = 0;
};

// The number of audio outputs; without one the program plays no sounds at all.
int WaveOutputCount();

} // namespace kelvo::app
