#pragma once
// A small reader of rich text (RTF) into a QTextDocument: groups, paragraphs
// and line breaks, bold, italic, underline, font size, colour from the colour
// table, "\'xx" bytes in Windows-1250, "\uN" characters, and the
// destinations a text shows nothing of (font table, style sheet, pictures,
// information) skipped. It is enough for the program's own help document.

#include <QByteArray>
#include <QtGlobal>
#include <QString>

class QTextDocument;

namespace quib {

// No more of a help file is read: the program's own is a few kilobytes, so
// a file far larger is not its help, and its reading stays well under a
// second whatever it holds.
inline constexpr qint64 MaxHelpFileBytes = qint64(256) << 10;

// Replaces the document's content with the rich text. False (and an empty
// document) when the bytes are not rich text.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);

// Loads a rich-text file, its first MaxHelpFileBytes. False when the file
// cannot be opened or read.
bool LoadRtfFile(const QString& path, QTextDocument& document);

// Keeps only the section that starts at the heading and ends before the
// next two empty lines (three consecutive line breaks; the first of them is
// kept), and sets the whole section to `pointSize`. False, with the document
// left as it was, when the heading is not in the document; a section with no
// empty lines after it runs to the end.
bool KeepHelpSection(QTextDocument& document, const QString& heading, int pointSize = 8);

enum class HelpSectionLoad { Loaded, Unreadable, NoSection };

// The section of a rich-text file that KeepHelpSection keeps, into document
// (its content replaced). The file's first MaxHelpFileBytes are read once,
// and only the section reaches a document, so the document given, which a
// window may lay out, only ever holds the section, and what precedes or
// follows it costs no more than its reading. Unreadable: the file could not
// be opened or read; NoSection: the heading is not within those bytes. The
// document is left as it was unless the section was loaded.
HelpSectionLoad LoadHelpSection(const QString& path, const QString& heading, QTextDocument& document,
                                int pointSize = 8);

// What the help routines show when "pomoc.rtf" cannot be opened.
QString HelpFileBusyText();

} // namespace quib
