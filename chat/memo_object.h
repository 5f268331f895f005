#pragma once
// parlor's object on the session bus: the game's calls into the chat window, and the lines the user
// sends back to the game.

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QObject>
#include <QString>

class QDBusConnection;

namespace parlor {

class TfrmChat;

// The interface parlor::MemoInterface. Q_CLASSINFO takes only a literal, hence the names repeated.
class Tchatmemo : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvaren.parlor.Imemo")

public:
    explicit Tchatmemo(TfrmChat& window, QObject* parent = nullptr);

    // Exports the methods and the events at parlor::ObjectPath; false when the path is taken.
    bool Publish(QDBusConnection& bus);
    // Whether the game listens; without it Send does nothing and the typed line stays.
    void SetSinkConnected(bool connected);

    // A call that fails answers a caller over the bus with an error named parlor::ErrorName, and
    // throws to a caller in this process; either way the window stays as it was.
public slots:
    // AColor is 0x00BBGGRR. AReceiver is the game's business.
    Q_SCRIPTABLE void addLine(const QString& AText, const QString& ASender, const QString& AReceiver,
                              int AColor);
    // parlor keeps no list of players; the two calls only keep the interface whole.
    Q_SCRIPTABLE void addPlayer(const QString& AName);
    Q_SCRIPTABLE void deletePlayer(const QString& AName);
    Q_SCRIPTABLE void addDefaultMessage(int AIndex, const QString& AText);
    Q_SCRIPTABLE void Show(bool AVisible);
    Q_SCRIPTABLE void setAutoPopUp(bool AChecked);

signals:
    // Goes out on the bus through TchatmemoEvents.
    void onSend(const QString& AReceiver, const QString& AText);

private:
    template <typename TAction> void Guarded(TAction action);
    void LineTyped(const QString& text);

    TfrmChat& Window;
    bool SinkConnected = false;
};

// The interface parlor::EventsInterface of the same object: relays Tchatmemo::onSend.
class TchatmemoEvents : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvaren.parlor.ImemoEvents")

public:
    explicit TchatmemoEvents(Tchatmemo* memo);

signals:
    void onSend(const QString& AReceiver, const QString& AText);
};

} // namespace parlor
