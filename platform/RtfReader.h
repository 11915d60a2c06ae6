#pragma once
// A small reader of rich text (RTF) into a QTextDocument: groups, paragraphs
// and line breaks, bold, italic, underline, font size, colour from the colour
// table, "\'xx" bytes in Windows-1250, "\uN" characters, and the
// destinations a text shows nothing of (font table, style sheet, pictures,
// information) skipped. It is enough for the program's own help document.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace quib {

// Replaces the document's content with the rich text. False (and an empty
// document) when the bytes are not rich text.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);

// Loads a rich-text file. False when the file cannot be opened or read.
bool LoadRtfFile(const QString& path, QTextDocument& document);

// Keeps only the section that starts at the heading and ends before the
// next two empty lines (three consecutive line breaks; the first of them is
// kept), and sets the whole section to `pointSize`. False, with the document
// left as it was, when the heading is not in the document; a section with no
// empty lines after it runs to the end.
bool KeepHelpSection(QTextDocument& document, const QString& heading, int pointSize = 8);

enum class HelpSectionLoad { Loaded, Unreadable, NoSection };

// The section of a rich-text file that KeepHelpSection keeps, into document
// (its content replaced). The file is read into a document of its own, no
// further than the section's end, and cut there, so the document given,
// which a window may lay out, only ever holds the section, and what follows
// the section in a large file costs nothing. Unreadable: the file could not
// be opened or read; NoSection: the heading is not in it. The document is
// left as it was unless the section was loaded.
HelpSectionLoad LoadHelpSection(const QString& path, const QString& heading, QTextDocument& document,
                                int pointSize = 8);

// What the help routines show when "pomoc.rtf" cannot be opened.
QString HelpFileBusyText();

} // namespace quib
