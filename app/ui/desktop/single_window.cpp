/*
 * Lets a second start pass its file to a viewer already running, over a local socket. Both sides
 * derive the name from SingleWindowSocketPath. The sender writes one request in
 * HandFileToRunningViewer and blocks for the answer; the server takes connections in Accept,
 * gathers the request in Read, asks `taker_` and replies with one byte. Each connection carries a
 * single file.
 */
#include "app/ui/desktop/single_window.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/desktop/private_socket.h"

namespace {

// A request: the file's UTF-8 bytes after their length (4 bytes, big-endian).
// The answer: one byte, '1' taken, '0' refused.
constexpr qsizetype kMostPathBytes = 64 * 1024;
constexpr char kTaken = '1';
constexpr char kRefused = '0';
// A sender that says nothing for this long is let go.
constexpr int kRequestTimeoutMs = 5000;

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QString SingleWindowSocketPath(const QString& dataFolder) {
  const std::string runtime = platform::PrivateRuntimeFolder();
  if (runtime.empty()) return {};
  // One viewer for each settings folder and display.
  QCryptographicHash key(QCryptographicHash::Sha256);
  key.addData(dataFolder.toUtf8());
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // The line feeds keep the values apart: without them "ab" with an empty second value would
    // hash like "a" and "b".
    key.addData(QByteArrayView("\n"));
    key.addData(qgetenv(name));
  }
  key.addData(QGuiApplication::platformName().toUtf8());
  return QFile::decodeName(QByteArray::fromStdString(runtime)) + QStringLiteral("/korrin-") +
         QString::fromLatin1(key.result().toHex().left(16)) + QStringLiteral(".socket");
}

// The time limit holds for each of the three waits, so a call can take about three times
// `timeoutMs`. True means that the viewer answered '1'.
bool HandFileToRunningViewer(const QString& socketPath, const QString& file, int timeoutMs) {
  if (socketPath.isEmpty() ||
      platform::InspectSocketPath(Local(socketPath)) != platform::SocketPathState::kOurs) {
    return false;
  }
  const QByteArray path = file.toUtf8();
  if (path.isEmpty() || path.size() > kMostPathBytes) return false;
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray request;
  // QDataStream writes big-endian by default: "/a.krn" is sent as 00 00 00 06 and its 6 bytes, 10
  // in all.
  QDataStream(&request, QIODevice::WriteOnly) << static_cast<quint32>(path.size());
  request += path;
  socket.write(request);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  char answer = kRefused;
  return socket.getChar(&answer) && answer == kTaken;
}

SingleWindowServer::SingleWindowServer(const QString& socketPath, FileTaker taker, QObject* parent)
    : QObject(parent), taker_(std::move(taker)) {
  if (socketPath.isEmpty()) return;
  switch (platform::InspectSocketPath(Local(socketPath))) {
    case platform::SocketPathState::kForeign: return;
    case platform::SocketPathState::kOurs: {
      // A viewer that answers keeps its socket.
      QLocalSocket probe;
      probe.connectToServer(socketPath);
      if (probe.waitForConnected(500)) return;
      // Nobody answered, so the name is a leftover, and listen() would fail while it exists.
      QLocalServer::removeServer(socketPath);
      break;
    }
    case platform::SocketPathState::kFree: break;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath)) {
    // Back to null, so that Listening() and the destructor see that there is no server.
    delete server_;
    server_ = nullptr;
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleWindowServer::Accept);
}

SingleWindowServer::~SingleWindowServer() {
  // Closing removes the socket.
  if (server_ != nullptr) server_->close();
}

bool SingleWindowServer::Listening() const { return server_ != nullptr && server_->isListening(); }

void SingleWindowServer::Accept() {
  // One signal may stand for several waiting connections, hence the loop.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!platform::PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // With the socket as context, the timer dies with it and never touches a deleted one.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    // Bytes that came before the connect above may bring no further signal.
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void SingleWindowServer::Read(QLocalSocket* socket) {
  if (socket->bytesAvailable() < 4) return;
  quint32 length = 0;
  // Peeking leaves the length in place, as a request can arrive in pieces: with 7 of 10 bytes
  // here, Read returns and starts over at the next signal.
  QDataStream(socket->peek(4)) >> length;
  if (length == 0 || length > kMostPathBytes) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < 4 + static_cast<qint64>(length)) return;
  socket->read(4);
  const QString file = QString::fromUtf8(socket->read(length));
  // Without a taker the file is refused.
  const bool taken = taker_ && taker_(file);
  socket->putChar(taken ? kTaken : kRefused);
  socket->flush();
  socket->disconnectFromServer();
}
