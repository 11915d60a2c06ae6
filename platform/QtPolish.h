#pragma once
// Qt's own texts in Polish: the standard open and save dialogs, the buttons
// Qt names itself, an edit's context menu. The program speaks Polish only, so
// the translation is loaded at start whatever the user's locale.

class QCoreApplication;
class QTranslator;

namespace quib {

// Loads Qt's Polish translation ("qtbase_pl" in Qt's translations folder)
// into the application, which owns it; nullptr when it is not installed (Qt's
// texts then stay in English).
QTranslator* InstallQtPolish(QCoreApplication& app);

} // namespace quib
