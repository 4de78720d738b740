// Qt's own texts (the print and page set-up dialogs, the edit menu of every
// text box) are English unless Qt's Turkish catalogue is loaded. Windows gave
// the clerk these in Turkish; so does the program, whatever the desktop's
// language: it speaks Turkish only.
#pragma once

#include <QString>

class QTranslator;

namespace platform {

// Loads Qt's Turkish catalogue ("qtbase_tr") from the folder given, or from
// Qt's own translations folder, into translator and installs it in the
// running application. False when the catalogue is missing (Qt then keeps its
// English); the translator must live as long as the texts are wanted.
bool InstallQtTurkish(QTranslator& translator, const QString& folder = QString());

}  // namespace platform
