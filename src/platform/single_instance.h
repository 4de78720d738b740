// One running program per program home: the first start listens on a local
// socket; a later start finds it, asks it to come forward, and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The key names the program home, so two homes (tests) never meet.
  explicit SingleInstance(const QString& programHome, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The full path of the home's socket.
  static QString ServerNameFor(const QString& programHome);

  // True when another start of this home is running and answering.
  bool AnotherIsRunning() const;
  // Asks the running start to bring its window forward; true when it was told.
  bool AskRunningToComeForward() const;
  // Starts listening; false when another start already listens.
  bool Listen();

 signals:
  void comeForwardRequested();

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace platform
