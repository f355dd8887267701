// One window for a user's viewer: a second start of the viewer with a file
// hands the file to the window already running, over a local socket in the
// user's runtime folder, and ends. The socket lives only in a folder that no
// other user may reach, a socket there that is not the user's own is never
// used, and the running viewer answers only peers of its own user; without
// such a folder every start opens a window of its own.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The socket of the viewer of `dataFolder` (its settings) on this display,
// in the private runtime folder; empty when there is no such folder.
[[nodiscard]] QString SingleWindowSocketPath(const QString& dataFolder);

// Hands `file` (an absolute path) to the viewer at `socketPath`. True when
// that viewer took it; false when none listens, the socket is not this
// user's, or no answer came within `timeoutMs`.
[[nodiscard]] bool HandFileToRunningViewer(const QString& socketPath, const QString& file,
                                           int timeoutMs = 3000);

class SingleWindowServer : public QObject {
  Q_OBJECT

 public:
  // Asked with each file handed over; true takes it (the answer goes back
  // to the sender, which ends when it is true).
  using FileTaker = std::function<bool(const QString& file)>;

  // Listens at `socketPath`, in place of a socket of this user that nobody
  // answers at (left by a viewer that ended without removing it). It does
  // not listen where another viewer answers or at a path that is not ours.
  SingleWindowServer(const QString& socketPath, FileTaker taker, QObject* parent = nullptr);
  ~SingleWindowServer() override;

  [[nodiscard]] bool Listening() const;

 private:
  void Accept();
  void Read(QLocalSocket* socket);

  QLocalServer* server_ = nullptr;
  FileTaker taker_;
};
