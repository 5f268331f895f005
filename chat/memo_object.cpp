/*
 * Carries calls from the session bus into the chat window and the user's lines back out. The slots
 * that touch the window run inside Guarded, which turns exceptions into bus error replies. In the
 * other direction SendRequested reaches LineTyped, which emits onSend, and the adaptor repeats
 * that signal on the bus.
 */
#include "memo_object.h"

#include "chat_window.h"
#include "parlor_interface.h"

#include <QColor>
#include <QDBusConnection>

#include <exception>

namespace parlor {

namespace {

const QString AllReceivers = QStringLiteral("All");

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor FromBgr(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

Tchatmemo::Tchatmemo(TfrmChat& window, QObject* parent) : QObject(parent), Window(window) {
    // This object is the parent and deletes the adaptor; ExportAdaptors finds it among the
    // children, so no pointer is kept.
    new TchatmemoEvents(this);
    connect(&Window, &TfrmChat::SendRequested, this, &Tchatmemo::LineTyped);
}

bool Tchatmemo::Publish(QDBusConnection& bus) {
    return bus.registerObject(QString::fromLatin1(ObjectPath), this,
                              QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors);
}

void Tchatmemo::SetSinkConnected(bool connected) {
    SinkConnected = connected;
}

// Nothing thrown may reach the bus dispatch, which would end the program.
template <typename TAction> void Tchatmemo::Guarded(TAction action) {
    try {
        action();
    } catch (const std::exception& failure) {
        // An error reply needs a bus message to answer. A direct call has none, so its exception
        // travels on to the caller.
        if (!calledFromDBus()) {
            throw;
        }
        sendErrorReply(QString::fromLatin1(ErrorName), QString::fromUtf8(failure.what()));
    } catch (...) {
        if (!calledFromDBus()) {
            throw;
        }
        sendErrorReply(QString::fromLatin1(ErrorName), QStringLiteral("parlor failed for an unknown reason"));
    }
}

void Tchatmemo::addLine(const QString& AText, const QString& ASender, const QString&, int AColor) {
    Guarded([&] { Window.AddLine(AText, ASender, FromBgr(AColor)); });
}

void Tchatmemo::addPlayer(const QString&) {}

void Tchatmemo::deletePlayer(const QString&) {}

void Tchatmemo::addDefaultMessage(int AIndex, const QString& AText) {
    Guarded([&] { Window.SetDefaultMessage(AIndex, AText); });
}

void Tchatmemo::Show(bool AVisible) {
    Guarded([&] { Window.ShowChat(AVisible); });
}

void Tchatmemo::setAutoPopUp(bool AChecked) {
    Guarded([&] { Window.SetAutoPopUp(AChecked); });
}

void Tchatmemo::LineTyped(const QString& text) {
    if (!SinkConnected) {
        return;
    }
    emit onSend(AllReceivers, text);
    Window.MessageSent();
}

TchatmemoEvents::TchatmemoEvents(Tchatmemo* memo) : QDBusAbstractAdaptor(memo) {
    setAutoRelaySignals(true);
}

} // namespace parlor
