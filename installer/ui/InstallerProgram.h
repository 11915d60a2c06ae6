#pragma once
// The installer's program block: the windows, the mode and the routines.

#include "installer/InstallerNames.h"
#include "installer/ui/Twizard.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace installer {

class AltKeyFilter;
class TKopy;
class TMy;
class TStart;
class Tmain;

struct ProgramSeams {
    InstallerEnvironment env;
    Registry* registry = nullptr;
    InstallerMessages* messages = nullptr; // null: the widget boxes
    QString selfPath;                      // the running program's file
    std::optional<QByteArray> payload;
    QByteArray payloadSha256;
    FolderPicker pickFolder;
    ShellOpen shellOpen;
};

class InstallerProgram {
public:
    explicit InstallerProgram(ProgramSeams seams);
    ~InstallerProgram();

    // Shows the first page of the mode and runs everything to the end.
    void run(InstallerMode mode);
    // The part after the wizard's Ok in install mode: the routine, then the
    // finished page unless the backdrop was closed meanwhile. True when the
    // routine succeeded.
    bool runInstall();

    Tmain& main() { return *m_main; }
    Twizard& wizard() { return *m_wizard; }
    TKopy& kopy() { return *m_kopy; }
    TMy& my() { return *m_my; }
    InstallerMessages& messages() { return *m_messages; }
    TargetPreparation& preparation() { return m_preparation; }
    bool finishedPageShown() const { return m_finishedPageShown; }

private:
    void runPages(InstallerMode mode);

    ProgramSeams m_seams;
    std::unique_ptr<AltKeyFilter> m_altKeys; // for every window of the program
    std::unique_ptr<TStart> m_start;
    std::unique_ptr<Tmain> m_main;
    std::unique_ptr<TMy> m_my;
    std::unique_ptr<InstallerMessages> m_widgetMessages;
    InstallerMessages* m_messages = nullptr;
    std::unique_ptr<ProductRecord> m_product;
    TargetPreparation m_preparation;
    Twizard* m_wizard = nullptr; // owned by the backdrop
    std::unique_ptr<TKopy> m_kopy;
    bool m_finishedPageShown = false;
    bool m_installed = false; // files were put in place (or nothing is to be taken back)
    QStringList m_missingBefore; // taken before the first write of the record
};

// The installer's font on every window (DejaVu stands in where Tahoma is
// missing); the tests use it too, so they measure what the user sees.
void SetInstallerFont();

// main() of Instaluj and odinstaluj.
int InstallerMain(int argc, char** argv, const char* payloadSha256);

} // namespace installer
