#pragma once
// The TCP transport of a game: the host listens and relays, a client holds one connection to
// it. Frames are assembled per connection and handed to the game's dispatcher in arrival order.

#include "ports/network_port.h"
#include "protocol/message_buffer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace kelvo::net {

// The IPv4 text of an address, also when a dual-stack socket reports it IPv4-mapped.
QString AddressText(const QHostAddress& address);

class TTransport : public QObject, public TNetworkPort {
    Q_OBJECT
public:
    // Called for every frame to apply: `fromAddress` is the connection it came over, empty for
    // a frame that originates locally.
    using TFrameHandler =
        std::function<void(const TFrame& frame, bool originatesLocally, const QString& fromAddress)>;

    explicit TTransport(TFrameHandler handler, QObject* parent = nullptr);
    ~TTransport() override;

    // Hosting. Returns false (with ErrorText) when the port cannot be opened.
    bool Listen(const QHostAddress& address, quint16 port);
    // Joining. A pinned local address is bound before connecting; a null address lets the
    // system choose.
    void ConnectToHost(const QHostAddress& host, quint16 port, const QHostAddress& localAddress = {});
    void Close();

    bool IsHost() const { return Server != nullptr; }
    quint16 ListeningPort() const;
    bool IsConnectedToHost() const;
    QString LocalAddressText() const;
    // Client: its host's address, as its traffic counters know the host; empty without a connection.
    QString HostAddressText() const;
    QString ErrorText() const { return LastError; }
    // The remote addresses of the host's client connections, in connection order.
    QStringList ClientAddresses() const;
    void DisconnectClient(const std::string& address) override;
    int ClientCount() const override { return static_cast<int>(Clients.size()); }
    void CloseConnection() override { Close(); }
    // Client: the socket's last error (a QAbstractSocket::SocketError), -1 without a connection.
    int HostSocketError() const;

    // Throws TSendOverflow when a connection's buffer cannot take the message, once the message
    // has gone to the other connections and been applied here when asked.
    void SendGameMessage(TFrame message, unsigned route, const std::string& onlyTo = {}) override;

    // For the soak: from now on each frame received waits as many milliseconds as `delay` draws
    // before it is handed to the game, and never overtakes a frame received before it on its
    // connection; a connection's close waits for its frames. So connections drift against each other
    // as they do across a busy network.
    void DelayHandingOn(std::function<int()> delay);

    // Traffic counters of the latest connection with each peer, keyed by the peer's address (a
    // client's one peer is its host): frames taken for transmission to it, and frames from it handed
    // to the handler. Equal counts at both ends of a connection mean nothing is in flight on it.
    int FramesSent(const QString& peer) const { return Sent.value(peer); }
    int FramesHandled(const QString& peer) const { return Handled.value(peer); }

signals:
    void ClientConnected(const QString& address);
    void ClientDisconnected(const QString& address);
    void ConnectedToHost();
    void ConnectionError(const QString& text);
    void DisconnectedFromHost();
    // A line for the log: connections closed for protocol errors, dropped messages.
    void LogLine(const QString& text);

private:
    struct TConnection;
    void Wire(const std::shared_ptr<TConnection>& connection);
    void Adopt(QTcpSocket* socket);
    void OnReadable(const std::shared_ptr<TConnection>& connection);
    void Drain(const std::shared_ptr<TConnection>& connection);
    void HandOn(TConnection& connection, const TFrame& frame);
    // Hands on the delayed frames that are due and waits for the next one.
    void ReleaseDue(const std::shared_ptr<TConnection>& connection);
    void OnClosed(const std::shared_ptr<TConnection>& connection);
    void Push(TConnection& connection);
    void AppendAndPush(TConnection& connection, const TFrame& message);
    // What overflowed a send buffer, if anything; the other connections still get the frame.
    std::optional<TSendOverflow> TransmitFrame(const TFrame& message, const std::string& onlyTo);

    TFrameHandler Handler;
    QTcpServer* Server = nullptr;
    std::shared_ptr<TConnection> HostConnection;       // a client's one connection
    std::vector<std::shared_ptr<TConnection>> Clients; // the host's, in connection order
    QString LastError;
    QHash<QString, int> Sent;
    QHash<QString, int> Handled;
    std::function<int()> HandOnDelay;
    QElapsedTimer Clock; // the delayed frames' times
};

// Nothing is in flight between a host and one of its clients: each end has handed to its game
// every frame the other end took for transmission to it.
bool ConnectionQuiet(const TTransport& host, const TTransport& client);

} // namespace kelvo::net
