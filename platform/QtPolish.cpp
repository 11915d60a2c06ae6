/*
 * Gives the application Qt's own texts in Polish; the translator is returned only when both
 * loading and installing succeeded, and deleted otherwise.
 */
#include "platform/QtPolish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quib {

QTranslator* InstallQtPolish(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace quib
