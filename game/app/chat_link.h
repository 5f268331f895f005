#pragma once
// The game program's link to its chat server, parlor, on the D-Bus session bus. Every game program
// has a parlor of its own under a bus name of its own; the link starts it from the program's folder
// when that name is not on the bus yet, and parlor ends when this program leaves the bus. Calls
// never wait for parlor's answer, so the window never blocks on it.

#include <QObject>
#include <QProcess>
#include <QString>

namespace kelvo::app {

class TChatLink : public QObject {
    Q_OBJECT
public:
    // parlor's bus name for this program: one per process.
    static QString OwnServiceName();

    TChatLink(QString serviceName, QString parlorPath, QObject* parent = nullptr);
    ~TChatLink() override;

    // Finds parlor under the service name or starts it and waits until it is on the bus. Returns
    // false when it can be neither reached nor started.
    bool Connect();

    void setAutoPopUp(bool checked);
    void addDefaultMessage(int index, const QString& text);
    void addLine(const QString& text, const QString& sender, const QString& receiver, int colour);
    void Show(bool visible);

signals:
    // A line the user typed in parlor.
    void onSend(const QString& receiver, const QString& text);

private slots:
    void ReceiveSend(const QString& receiver, const QString& text);

private:
    void Call(const char* method, const QList<QVariant>& arguments);
    bool WaitUntilRegistered();

    QString Service;
    QString ParlorPath;
    QProcess Parlor;
};

} // namespace kelvo::app
