#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kWaitMs = 1000;
// The room for a path in a local socket's address, without its closing zero.
constexpr qsizetype kSocketPathBytes = sizeof(sockaddr_un::sun_path) - 1;
const QByteArray kComeForward = "come-forward\n";

// One home has one key however it was written: relative to the folder the
// program was started in, through a symbolic link, or with a trailing "/".
// A home that does not exist yet (the first start prepares it) is named from
// its nearest existing folder, so it keeps its key once it is made.
QString HomeKey(const QString& programHome) {
  QFileInfo existing(QDir::cleanPath(QDir::current().absoluteFilePath(programHome)));
  QStringList missing;
  while (!existing.exists()) {
    const QString parent = existing.absolutePath();
    if (parent == existing.absoluteFilePath()) break;
    missing.prepend(existing.fileName());
    existing = QFileInfo(parent);
  }
  QString key = existing.exists() ? existing.canonicalFilePath() : existing.absoluteFilePath();
  for (const QString& part : missing) key += QLatin1Char('/') + part;
  return QDir::cleanPath(key);
}

}  // namespace

SingleInstance::SingleInstance(const QString& programHome, QObject* parent)
    : QObject(parent), name_(ServerNameFor(programHome)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

QString SingleInstance::ServerNameFor(const QString& programHome) {
  const QByteArray hash =
      QCryptographicHash::hash(HomeKey(programHome).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  const QString name =
      QStringLiteral("borvek2000-%1-%2").arg(static_cast<qulonglong>(getuid())).arg(QString::fromLatin1(hash));
  // A socket's path holds at most 107 bytes: in a deep temporary folder the
  // first start could not listen, and a second would run beside it on the
  // same files. Such a folder is passed over for the user's runtime folder,
  // or for /tmp.
  const auto fits = [&](const QString& folder) {
    return !folder.isEmpty() && (folder + QLatin1Char('/') + name).toLocal8Bit().size() <= kSocketPathBytes;
  };
  QString folder = QDir::tempPath();
  if (!fits(folder)) folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!fits(folder)) folder = QStringLiteral("/tmp");
  return folder + QLatin1Char('/') + name;
}

bool SingleInstance::AnotherIsRunning() const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  const bool connected = socket.waitForConnected(kWaitMs);
  if (connected) socket.disconnectFromServer();
  return connected;
}

bool SingleInstance::AskRunningToComeForward() const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kComeForward);
  const bool written = socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
  return written;
}

bool SingleInstance::Listen() {
  if (server_) return true;
  if (AnotherIsRunning()) return false;
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name_)) {
    // Another start may have begun listening since we looked: its socket is
    // not ours to clear.
    if (AnotherIsRunning()) {
      delete server;
      return false;
    }
    // A socket file left by a start that crashed answers nobody; clear it.
    QLocalServer::removeServer(name_);
    if (!server->listen(name_)) {
      delete server;
      return false;
    }
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        const QByteArray data = socket->readAll();
        if (data.contains(kComeForward.trimmed())) emit comeForwardRequested();
      });
    }
  });
  return true;
}

}  // namespace platform
