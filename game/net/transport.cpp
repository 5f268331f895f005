#include "net/transport.h"

#include "protocol/frame.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace kelvo::net {

QString AddressText(const QHostAddress& address) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString() : address.toString();
}

struct TTransport::TConnection {
    QTcpSocket* Socket = nullptr;
    TMessageBuffer Buffer;
    QString RemoteAddress;
    QString ProtocolError; // set once a malformed frame arrived
    // With a delay: the frames taken but not yet handed on, each with the time it is due.
    std::deque<std::pair<qint64, TFrame>> Delayed;
    bool ReleaseWaiting = false; // a timer will hand on the first of them
    bool ClosedMeanwhile = false;
};

TTransport::TTransport(TFrameHandler handler, QObject* parent)
    : QObject(parent), Handler(std::move(handler)) {}

TTransport::~TTransport() {
    Close();
}

bool TTransport::Listen(const QHostAddress& address, quint16 port) {
    Close();
    Server = new QTcpServer(this);
    connect(Server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = Server->nextPendingConnection())
            Adopt(socket);
    });
    if (!Server->listen(address, port)) {
        LastError = Server->errorString();
        delete Server;
        Server = nullptr;
        return false;
    }
    return true;
}

// Socket events reach the connection only while it is still known to the transport.
void TTransport::Wire(const std::shared_ptr<TConnection>& connection) {
    std::weak_ptr<TConnection> weak = connection;
    QTcpSocket* socket = connection->Socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, weak] {
        if (auto c = weak.lock())
            OnReadable(c);
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, weak] {
        if (auto c = weak.lock())
            Push(*c);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, weak] {
        if (auto c = weak.lock())
            OnClosed(c);
    });
}

// Frames are small and a player waits for each: they go out at once, not gathered by Nagle.
// The game tells programs apart by their address alone: a second program on an address that is
// already connected would take the first one's messages for its own and its greeting would reach the
// first one too. It is closed before it hears anything, which tells it why (no other refusal is silent).
void TTransport::Adopt(QTcpSocket* socket) {
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QString address = AddressText(socket->peerAddress());
    if (ClientAddresses().contains(address)) {
        emit LogLine(QStringLiteral("Connection from %1 refused: a program with that address is already connected.")
                         .arg(address));
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto connection = std::make_shared<TConnection>();
    connection->Socket = socket;
    connection->RemoteAddress = address;
    // A program that comes back on its address starts counting anew, as its end of the connection does.
    Sent.remove(address);
    Handled.remove(address);
    Clients.push_back(connection);
    Wire(connection);
    emit ClientConnected(connection->RemoteAddress);
}

void TTransport::ConnectToHost(const QHostAddress& host, quint16 port, const QHostAddress& localAddress) {
    Close();
    auto connection = std::make_shared<TConnection>();
    connection->Socket = new QTcpSocket(this);
    connection->RemoteAddress = AddressText(host);
    HostConnection = connection;
    QTcpSocket* socket = connection->Socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit ConnectedToHost();
    });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket] { emit ConnectionError(socket->errorString()); });
    Wire(connection);
    if (!localAddress.isNull())
        socket->bind(localAddress, 0);
    socket->connectToHost(host, port);
}

void TTransport::Close() {
    // Closing reports nothing further: the connections are simply dropped.
    auto drop = [](const std::shared_ptr<TConnection>& c) {
        c->Buffer.Deactivate();
        c->Socket->disconnect();
        c->Socket->abort();
        c->Socket->deleteLater();
    };
    std::ranges::for_each(Clients, drop);
    Clients.clear();
    if (HostConnection)
        drop(HostConnection);
    HostConnection.reset();
    if (Server) {
        Server->close();
        Server->deleteLater();
        Server = nullptr;
    }
}

quint16 TTransport::ListeningPort() const {
    return Server ? Server->serverPort() : 0;
}

bool TTransport::IsConnectedToHost() const {
    return HostConnection && HostConnection->Socket->state() == QAbstractSocket::ConnectedState;
}

int TTransport::HostSocketError() const {
    return HostConnection ? HostConnection->Socket->error() : -1;
}

QString TTransport::LocalAddressText() const {
    if (Server)
        return AddressText(Server->serverAddress());
    return HostConnection ? AddressText(HostConnection->Socket->localAddress()) : QString();
}

QString TTransport::HostAddressText() const {
    return HostConnection ? HostConnection->RemoteAddress : QString();
}

QStringList TTransport::ClientAddresses() const {
    QStringList addresses;
    for (const auto& c : Clients)
        addresses << c->RemoteAddress;
    return addresses;
}

void TTransport::DisconnectClient(const std::string& address) {
    const auto matching = Clients; // closing may change the list
    for (const auto& c : matching)
        if (c->RemoteAddress == QString::fromStdString(address))
            c->Socket->disconnectFromHost();
}

void TTransport::OnReadable(const std::shared_ptr<TConnection>& connection) {
    if (!connection->ProtocolError.isEmpty())
        return; // nothing after a malformed frame is trusted
    QTcpSocket* socket = connection->Socket;
    const TReadResult result =
        connection->Buffer.Receive([socket](std::span<std::uint8_t> into) -> std::int64_t {
            return socket->read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
        });
    if (result.Status == TReadStatus::ProtocolError)
        connection->ProtocolError = QString::fromStdString(result.Error);
    // Handled outside the socket's signal: a handler that runs the event loop again (a modal
    // dialog) then still hears of new frames, which are handled in there, in order.
    std::weak_ptr<TConnection> weak = connection;
    QMetaObject::invokeMethod(
        this,
        [this, weak] {
            if (auto c = weak.lock())
                Drain(c);
        },
        Qt::QueuedConnection);
}

void TTransport::DelayHandingOn(std::function<int()> delay) {
    HandOnDelay = std::move(delay);
    Clock.start();
}

void TTransport::HandOn(TConnection& connection, const TFrame& frame) {
    Handler(frame, false, &connection == HostConnection.get() ? QString() : connection.RemoteAddress);
    ++Handled[connection.RemoteAddress];
}

void TTransport::Drain(const std::shared_ptr<TConnection>& connection) {
    while (std::optional<TFrame> frame = connection->Buffer.TakeFrame()) {
        if (!HandOnDelay) {
            HandOn(*connection, *frame);
            continue;
        }
        const qint64 after = connection->Delayed.empty() ? 0 : connection->Delayed.back().first;
        connection->Delayed.emplace_back(std::max(after, Clock.elapsed() + HandOnDelay()), std::move(*frame));
    }
    if (!connection->Delayed.empty())
        ReleaseDue(connection);
    // Frames that arrived before a bad one have been handled; now the connection goes.
    if (!connection->ProtocolError.isEmpty() &&
        connection->Socket->state() != QAbstractSocket::UnconnectedState) {
        emit LogLine(QStringLiteral("Connection with %1 closed: %2")
                         .arg(connection->RemoteAddress, connection->ProtocolError));
        connection->Socket->abort();
    }
}

void TTransport::ReleaseDue(const std::shared_ptr<TConnection>& connection) {
    if (connection->ReleaseWaiting)
        return;
    while (!connection->Delayed.empty() && connection->Delayed.front().first <= Clock.elapsed()) {
        const TFrame frame = std::move(connection->Delayed.front().second);
        connection->Delayed.pop_front();
        HandOn(*connection, frame);
    }
    if (connection->Delayed.empty()) {
        if (std::exchange(connection->ClosedMeanwhile, false))
            OnClosed(connection);
        return;
    }
    connection->ReleaseWaiting = true;
    std::weak_ptr<TConnection> weak = connection;
    // The clock has moved on since the frame was found not yet due: it may be due by now.
    const qint64 wait = std::max<qint64>(0, connection->Delayed.front().first - Clock.elapsed());
    QTimer::singleShot(static_cast<int>(wait), this, [this, weak] {
        if (auto c = weak.lock()) {
            c->ReleaseWaiting = false;
            ReleaseDue(c);
        }
    });
}

void TTransport::OnClosed(const std::shared_ptr<TConnection>& connection) {
    if (!connection->Delayed.empty()) {
        connection->ClosedMeanwhile = true;
        return;
    }
    connection->Buffer.Deactivate();
    connection->Socket->deleteLater();
    if (connection == HostConnection) {
        HostConnection.reset();
        emit DisconnectedFromHost();
        return;
    }
    std::erase(Clients, connection);
    emit ClientDisconnected(connection->RemoteAddress);
}

void TTransport::Push(TConnection& connection) {
    QTcpSocket* socket = connection.Socket;
    connection.Buffer.Push([socket](std::span<const std::uint8_t> bytes) -> std::int64_t {
        return socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    });
}

void TTransport::AppendAndPush(TConnection& connection, const TFrame& message) {
    connection.Buffer.AppendToSend(message);
    ++Sent[connection.RemoteAddress];
    Push(connection);
    // The socket would send only when the event loop next looks at it, after whatever else waits
    // there: a frame goes now.
    connection.Socket->flush();
}

void TTransport::SendGameMessage(TFrame message, unsigned route, const std::string& onlyTo) {
    message.resize(static_cast<std::size_t>(FrameLength(ReadFrameType(message))));
    StampFrameLength(message);
    std::optional<TSendOverflow> overflow;
    if (route & Transmit)
        overflow = TransmitFrame(message, onlyTo);
    // A full send buffer is reported once the frame is applied here too, as it is everywhere else.
    if (route & ApplyLocally)
        Handler(message, true, QString());
    if (overflow)
        throw *overflow;
}

std::optional<TSendOverflow> TTransport::TransmitFrame(const TFrame& message, const std::string& onlyTo) {
    std::optional<TSendOverflow> overflow;
    if (Server) {
        const auto clients = Clients; // a handler may close connections meanwhile
        for (const auto& c : clients) {
            if ((!onlyTo.empty() && c->RemoteAddress != QString::fromStdString(onlyTo)) ||
                !c->Buffer.Active())
                continue;
            try {
                AppendAndPush(*c, message);
            } catch (const TSendOverflow& error) {
                overflow = error;
            }
        }
    } else if (IsConnectedToHost()) {
        try {
            AppendAndPush(*HostConnection, message);
        } catch (const TSendOverflow& error) {
            overflow = error;
        }
    }
    return overflow;
}

bool ConnectionQuiet(const TTransport& host, const TTransport& client) {
    const QString clientAddress = client.LocalAddressText();
    const QString hostAddress = client.HostAddressText();
    return host.FramesSent(clientAddress) == client.FramesHandled(hostAddress) &&
           client.FramesSent(hostAddress) == host.FramesHandled(clientAddress);
}

} // namespace kelvo::net
