#pragma once
// File names as the system gives them: bytes, mostly UTF-8, but a name from
// an older system or a stick may hold bytes that are no UTF-8 (Latin-2, for
// one). Such a byte is kept in the text as one of the 128 lone low
// surrogates U+DC80..U+DCFF, which no UTF-8 text can give, so the name's
// bytes come back exactly for opening and saving, and the text shows it
// with replacement marks.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quib {

// The name's text: UTF-8, each byte of a sequence that is not UTF-8 kept as
// its surrogate.
QString PathFromBytes(QByteArrayView bytes);

// The name's bytes: PathFromBytes undone; any other text as UTF-8.
QByteArray PathToBytes(const QString& path);

// The name as a window shows it: every kept byte a replacement mark.
QString ShownPath(const QString& path);

// Whether the name, a link followed, is anything.
bool PathExists(const QString& path);

// The folder the name is in, absolute, as text: every byte kept (Qt's own
// absolutePath() would lose one that is no UTF-8).
QString FolderOfPath(const QString& path);

// What the name, a link followed, is.
enum class PathKind { Missing, Folder, RegularFile, Other };
PathKind KindOfPath(const QString& path);

} // namespace quib
