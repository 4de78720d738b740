/*
 * Loads Qt's Turkish catalogue into the caller's translator, from the given folder or else Qt's
 * translations path, and installs it application-wide.
 */
#include "platform/qt_turkish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallQtTurkish(QTranslator& translator, const QString& folder) {
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  if (!translator.load(QStringLiteral("qtbase_tr"), from)) return false;
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace platform
