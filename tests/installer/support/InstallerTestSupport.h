#pragma once
// Shared by the installer's tests: scripted messages, a sandbox home with its
// environment, the real payload, snapshots of folders.

#include "installer/InstallRoutine.h"
#include "installer/InstallerEnvironment.h"
#include "installer/InstallerMessages.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

namespace installer::test {

struct MessageRecord {
    QString kind; // "message", "plain", "myMsg"
    QString title;
    QString text;
    int defaultResult = ResultNone; // of a question
};

// Records every message; answers the word-wrapping box from a script and
// fails the test on a question nobody expected, or an answer left unused.
class ScriptedMessages : public InstallerMessages {
public:
    ~ScriptedMessages() override;
    int showInstallerMessage(const QString& title, const QString& message) override;
    void showPlainMessage(const QString& message) override;
    int myMsg(const QString& text, int style, int defaultResult) override;

    ScriptedMessages& answer(int result);
    // Runs while a question is shown, before it is answered.
    std::function<void(const QString& text)> onQuestion;
    QList<MessageRecord> records;
    QStringList texts() const;

private:
    std::deque<int> m_answers;
};

// A home in a temporary folder, with the given name part, and the installer's
// environment for it as an ordinary user.
class SandboxHome {
public:
    explicit SandboxHome(const QString& namePart = QStringLiteral("dom"));
    QString path() const { return m_home; }
    QString root() const { return m_dir.path(); }
    InstallerEnvironment env() const;
    QString dataHome() const { return m_home + QStringLiteral("/.local/share"); }
    QString configHome() const { return m_home + QStringLiteral("/.config"); }

private:
    QTemporaryDir m_dir;
    QString m_home;
};

// The payload the build packed, and its digest.
QByteArray RealPayload();
QByteArray RealPayloadDigest();

// Every file, folder and link below root: relative path → a description
// of it (kind, size, permissions, content hash, link target).
QMap<QString, QString> Snapshot(const QString& root);

// A snapshot as lines, for readable failures.
std::string Describe(const QMap<QString, QString>& snapshot);

bool WriteFile(const QString& path, const QByteArray& data);
QByteArray ReadFile(const QString& path);

class NullProgress : public InstallProgress {
public:
    void setLabel(const QString& text) override { labels.append(text); }
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void step() override {}
    QStringList labels;
};

} // namespace installer::test
