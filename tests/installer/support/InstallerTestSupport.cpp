/*
 * Lets tests run the installer without a person at it and compare folders before and after.
 * Questions take their answers from a queue, so a test queues them in the order the questions will
 * come; one left over at destruction fails the test, and so does a question that finds the queue
 * empty. Snapshot turns a folder tree into a map, and Describe turns that map into text that shows
 * what differs when a comparison fails.
 */
#include "support/InstallerTestSupport.h"

#include INSTALUJ_TEST_DIGEST_HEADER

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace installer::test {

ScriptedMessages::~ScriptedMessages()
{
    EXPECT_TRUE(m_answers.empty()) << "an expected question never came";
}

int ScriptedMessages::showInstallerMessage(const QString& title, const QString& message)
{
    records.append({QStringLiteral("message"), title, message});
    return ResultOk;
}

void ScriptedMessages::showPlainMessage(const QString& message)
{
    records.append({QStringLiteral("plain"), QString(), message});
}

int ScriptedMessages::myMsg(const QString& text, int style, int defaultResult)
{
    records.append({QStringLiteral("myMsg"), QString::number(style), text, defaultResult});
    // Runs after the question is recorded and before the queue is looked at, so the hook can still
    // queue the answer to this very question.
    if (onQuestion)
        onQuestion(text);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // The failure is noted but the run goes on, so a result is needed without calling front()
        // on an empty queue.
        return ResultNo;
    }
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}

ScriptedMessages& ScriptedMessages::answer(int result)
{
    m_answers.push_back(result);
    return *this;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const MessageRecord& r : records)
        out.append(r.text);
    return out;
}

SandboxHome::SandboxHome(const QString& namePart)
{
    // The home lies one level below the root, so what a test puts beside it does not show in a
    // snapshot of the home.
    m_home = m_dir.path() + QLatin1Char('/') + namePart;
    QDir().mkpath(m_home);
}

InstallerEnvironment SandboxHome::env() const
{
    InstallerEnvironment env = EnvironmentFor(false, m_home, dataHome(), configHome());
    env.userName = QStringLiteral("ania");
    env.tempFolder = m_dir.path();
    return env;
}

QByteArray RealPayload()
{
    return ReadFile(QStringLiteral(INSTALUJ_TEST_CABINET));
}

QByteArray RealPayloadDigest()
{
    return QByteArray(INSTALUJ_PAYLOAD_SHA256);
}

// Keys are relative to root: a/b for root/a/b. Times are not recorded, so a file rewritten with
// the same bytes and permissions counts as unchanged.
QMap<QString, QString> Snapshot(const QString& root)
{
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        // Links are tested first because isDir() and isFile() follow them: a link to a folder
        // would otherwise be listed as a folder.
        if (info.isSymLink())
            out.insert(rel, QStringLiteral("link ") + info.symLinkTarget());
        else if (info.isDir())
            out.insert(rel, QStringLiteral("dir"));
        else if (!info.isFile()) // a pipe or a device: never opened
            out.insert(rel, QStringLiteral("other %1").arg(int(info.permissions()), 0, 16));
        else
            out.insert(rel, QStringLiteral("file %1 %2 %3")
                                .arg(info.size())
                                .arg(int(info.permissions()), 0, 16)
                                .arg(QString::fromLatin1(
                                    QCryptographicHash::hash(ReadFile(info.filePath()), QCryptographicHash::Sha256)
                                        .toHex())));
    }
    return out;
}

std::string Describe(const QMap<QString, QString>& snapshot)
{
    std::string out;
    // A QMap iterates in key order, so equal snapshots give equal text.
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        out += (it.key() + QStringLiteral(": ") + it.value() + QLatin1Char('\n')).toStdString();
    return out;
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace installer::test
