/*
 * Plays each sound through a QSoundEffect of its own, which callers know by the number Open
 * returns. They then use that number for Start and Close, and learn through Finished that playing
 * stopped or loading failed. Close forgets the number at once, but an effect still loading lives
 * on in Closing until its load ends.
 */
#include "app/qt_sound_back_end.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace kelvo::app {
namespace {

constexpr qint64 WaveHeaderSize = 44;

} // namespace

TQtSoundBackEnd::TQtSoundBackEnd(QObject* parent) : QObject(parent) {}

void TQtSoundBackEnd::Beep() {
    QApplication::beep();
}

int TQtSoundBackEnd::Open(const std::string& path) {
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    // Qt waits for the rest of a file shorter than a wave header and never reports it finished.
    if (!info.isFile() || !info.isReadable() || info.size() < WaveHeaderSize)
        return 0;
    // Counting up first makes 1 the first number, which keeps 0 for failure. Numbers are not
    // handed out again after Close, so a late report cannot be taken for a newer sound.
    const int device = ++LastDevice;
    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect, device] {
        if (effect->status() == QSoundEffect::Error)
            ReportFinished(device);
    });
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect, device] {
        if (!effect->isPlaying())
            ReportFinished(device);
    });
    // Both handlers are connected by now, so no status change caused here is missed. Entering the
    // effect in the map afterwards is soon enough, as ReportFinished looks it up later, from the
    // event loop.
    effect->setSource(QUrl::fromLocalFile(file));
    Effects[device] = effect;
    return device;
}

bool TQtSoundBackEnd::Start(int device) {
    const auto found = Effects.find(device);
    if (found == Effects.end())
        return false;
    found->second->play();
    return true;
}

bool TQtSoundBackEnd::Close(int device) {
    const auto found = Effects.find(device);
    if (found == Effects.end())
        return false;
    QSoundEffect* effect = found->second;
    Effects.erase(found);
    // Drops the handlers made in Open before stop, which can itself change the playing state.
    effect->disconnect(this);
    effect->stop();
    if (effect->status() != QSoundEffect::Loading) {
        effect->deleteLater();
        return true;
    }
    Closing.push_back(effect);
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
        // Success and failure both end a load; only a status of Loading keeps the effect waiting.
        if (effect->status() == QSoundEffect::Loading)
            return;
        std::erase(Closing, effect);
        effect->deleteLater();
    });
    return true;
}

bool TQtSoundBackEnd::Loading() const {
    const auto loading = [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; };
    return !Closing.empty() || std::ranges::any_of(Effects, [&](const auto& open) { return loading(open.second); });
}

void TQtSoundBackEnd::WaitForLoading(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (Loading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents leaves deferred deletions pending, so the effects given to deleteLater are
    // deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TQtSoundBackEnd::ReportFinished(int device) {
    // Queued, so the sound player never hears of a device while it is still inside Start.
    QMetaObject::invokeMethod(
        this,
        [this, device] {
            // Close may have run between the queuing and this call; its number is then gone and
            // nothing is emitted.
            if (Effects.contains(device))
                emit Finished(device);
        },
        Qt::QueuedConnection);
}

int WaveOutputCount() {
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

} // namespace kelvo::app
