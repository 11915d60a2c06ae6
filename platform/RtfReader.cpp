#include "platform/RtfReader.h"

#include "platform/RegularFile.h"
#include "school/Win1250.h"

#include <QColor>
#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <QHash>

#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace quib {

namespace {

struct RtfState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24; // RTF's default size, 12 pt
    int colour = 0;      // colour table index, 0 automatic
    bool skip = false;   // inside a destination that shows nothing
    int unicodeSkip = 1; // characters that stand in for a "\uN"
    bool colourTable = false;
};

// Destinations whose text is not part of the document.
const std::set<std::string, std::less<>>& SkippedDestinations() {
    static const std::set<std::string, std::less<>> names = {
        "fonttbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr", "headerf", "footerl",
        "footerr", "footerf", "footnote", "object", "fldinst", "themedata", "colorschememapping", "latentstyles",
        "datastore", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl",
        "pgdsctbl", "operator", "author", "title", "company", "mmathPr", "nonshppict", "bkmkstart", "bkmkend"};
    return names;
}

// Builds the document in one edit block: the document's layout (a text box
// has one) and the cursor lay out the text once at the end, not the whole
// paragraph again after each run, so reading grows with the text.
class RtfParser {
public:
    RtfParser(const QByteArray& rtf, QTextDocument& document) : in_(rtf), cursor_(&document) {}

    // The document gets the text from the heading on, and reading ends once
    // it holds the three line breaks that end its section: nothing before the
    // heading or after them is wanted. Until the heading comes only the last
    // characters of the line are kept, as many as it has, so what precedes
    // it costs neither memory nor a block of the document.
    void StopAfterSection(const QString& heading) { heading_ = heading; }
    bool SectionEnded() const { return sectionEnded_; }

    bool Parse() {
        if (!in_.startsWith("{\\rtf")) return false;
        cursor_.beginEditBlock();
        stack_.append(RtfState{});
        while (pos_ < in_.size() && !sectionEnded_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                Flush();
                stack_.append(stack_.back());
                stack_.back().colourTable = false;
                groupStart_ = true;
                continue;
            }
            groupStartPending_ = groupStart_;
            groupStart_ = false;
            if (c == '}') {
                ++pos_;
                Flush();
                if (stack_.size() > 1) stack_.removeLast();
                continue;
            }
            if (c == '\\') {
                ControlWord();
                continue;
            }
            ++pos_;
            if (c == '\r' || c == '\n') continue;
            if (State().colourTable) {
                ColourTableChar(c);
                continue;
            }
            Char(Win1250ToUnicode(static_cast<quint8>(c)));
        }
        Flush();
        cursor_.endEditBlock();
        return true;
    }

private:
    RtfState& State() { return stack_.back(); }

    void Char(QChar ch) {
        if (State().skip) return;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        pending_ += ch;
        if (!heading_.isEmpty()) Watch(ch);
    }

    // The text as the document's plain text gives it: paragraph and line
    // separators are line breaks, a non-breaking space a space.
    void Watch(QChar ch) {
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) {
            WatchBreak();
            return;
        }
        if (!headingSeen_) {
            tail_ += ch == QChar::Nbsp ? QChar(u' ') : ch;
            if (tail_.size() > heading_.size()) tail_.remove(0, tail_.size() - heading_.size());
            if (tail_ == heading_) StartSection();
            return;
        }
        breaksAfterHeading_ = 0;
    }
    void WatchBreak() {
        if (!headingSeen_) {
            // A heading is on one line.
            tail_.clear();
            beforeHeading_.clear();
            pending_.clear();
            return;
        }
        if (++breaksAfterHeading_ == 3) sectionEnded_ = true;
    }
    bool BeforeHeading() const { return !heading_.isEmpty() && !headingSeen_; }
    // The heading's characters, with the formats they were read with, start
    // the document.
    void StartSection() {
        Flush();
        headingSeen_ = true;
        for (const auto& [text, format] : std::as_const(beforeHeading_)) cursor_.insertText(text, format);
        beforeHeading_.clear();
    }

    void Flush() {
        if (pending_.isEmpty()) return;
        if (BeforeHeading()) {
            beforeHeading_.append({pending_, Format(stack_.back())});
            pending_.clear();
            // No more than the heading's length.
            qsizetype extra = -heading_.size();
            for (const auto& run : std::as_const(beforeHeading_)) extra += run.first.size();
            while (extra > 0) {
                QString& first = beforeHeading_.first().first;
                const qsizetype cut = qMin(extra, first.size());
                first.remove(0, cut);
                extra -= cut;
                if (first.isEmpty()) beforeHeading_.removeFirst();
            }
            return;
        }
        cursor_.insertText(pending_, Format(stack_.back()));
        pending_.clear();
    }

    // The character format of a state, made once per distinct state.
    const QTextCharFormat& Format(const RtfState& s) {
        const bool coloured = s.colour > 0 && s.colour < colours_.size();
        const quint64 key = quint64(s.bold) | quint64(s.italic) << 1 | quint64(s.underline) << 2
            | quint64(quint16(s.halfPoints)) << 3 | quint64(coloured ? quint32(s.colour) : 0u) << 19;
        auto it = formats_.constFind(key);
        if (it != formats_.constEnd()) return *it;
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontPointSize(qMax(1, s.halfPoints) / 2.0);
        if (coloured) format.setForeground(colours_[s.colour]);
        return *formats_.insert(key, format);
    }

    void Paragraph() {
        if (State().skip) return;
        if (BeforeHeading()) {
            WatchBreak();
            return;
        }
        Flush();
        cursor_.insertBlock();
        if (!heading_.isEmpty()) WatchBreak();
    }

    void ColourTableChar(char c) {
        if (c == ';') {
            formats_.clear(); // a colour index may now name another colour
            colours_.append(QColor(red_, green_, blue_));
            red_ = green_ = blue_ = 0;
        }
    }

    void ControlWord() {
        ++pos_; // the backslash
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            switch (c) {
            case '\\':
            case '{':
            case '}': Char(QLatin1Char(c)); break;
            case '~': Char(QChar(0x00A0)); break;
            case '_': Char(QLatin1Char('-')); break;
            case '*': if (groupStartPending_) State().skip = true; break;
            case '\'': {
                if (pos_ + 2 <= in_.size()) {
                    bool ok = false;
                    const int byte = in_.mid(pos_, 2).toInt(&ok, 16);
                    pos_ += 2;
                    if (ok) Char(Win1250ToUnicode(static_cast<quint8>(byte)));
                }
                break;
            }
            case '\r':
            case '\n': Paragraph(); break;
            default: break; // "\-" and other symbols show nothing
            }
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
        const std::string_view word(in_.constData() + start, size_t(pos_ - start));
        std::optional<int> param;
        const qsizetype numberStart = pos_;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) && pos_ - numberStart < 10)
                ++pos_;
            param = in_.mid(numberStart, pos_ - numberStart).toInt();
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_; // the delimiter belongs to the word
        Apply(word, param);
    }

    void Apply(std::string_view word, std::optional<int> param) {
        RtfState& s = State();
        const bool on = !param || *param != 0;
        if (groupStartPending_ && SkippedDestinations().count(word)) {
            Flush();
            s.skip = true;
            return;
        }
        if (word == "colortbl") {
            s.colourTable = true;
            s.skip = true;
            colours_.clear();
            formats_.clear();
            return;
        }
        if (s.colourTable) {
            if (word == "red") red_ = param.value_or(0);
            else if (word == "green") green_ = param.value_or(0);
            else if (word == "blue") blue_ = param.value_or(0);
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            Paragraph();
        } else if (word == "tab") {
            Char(QLatin1Char('\t'));
        } else if (word == "u" && param) {
            int code = *param;
            if (code < 0) code += 65536;
            Char(QChar(static_cast<char16_t>(code)));
            pendingSkip_ = s.unicodeSkip;
        } else if (word == "uc" && param) {
            s.unicodeSkip = qMax(0, *param);
        } else if (word == "emdash") {
            Char(QChar(0x2014));
        } else if (word == "endash") {
            Char(QChar(0x2013));
        } else if (word == "bullet") {
            Char(QChar(0x2022));
        } else if (word == "lquote") {
            Char(QChar(0x2018));
        } else if (word == "rquote") {
            Char(QChar(0x2019));
        } else if (word == "ldblquote") {
            Char(QChar(0x201C));
        } else if (word == "rdblquote") {
            Char(QChar(0x201D));
        } else {
            // A format change: what was gathered keeps the format it had.
            Flush();
            if (word == "b") s.bold = on;
            else if (word == "i") s.italic = on;
            else if (word == "ul") s.underline = on;
            else if (word == "ulnone") s.underline = false;
            else if (word == "fs" && param) s.halfPoints = qBound(2, *param, 3276);
            else if (word == "cf") s.colour = param.value_or(0);
            else if (word == "plain") {
                s.bold = s.italic = s.underline = false;
                s.halfPoints = 24;
                s.colour = 0;
            }
        }
    }

    const QByteArray& in_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    QList<RtfState> stack_;
    QList<QColor> colours_;
    QHash<quint64, QTextCharFormat> formats_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    QString pending_;
    int pendingSkip_ = 0;
    bool groupStart_ = false;
    bool groupStartPending_ = false;
    QString heading_;
    QString tail_; // the last characters read, as long as the heading
    // The runs of the line before the heading is seen, no longer in all than it.
    QList<std::pair<QString, QTextCharFormat>> beforeHeading_;
    bool headingSeen_ = false;
    int breaksAfterHeading_ = 0;
    bool sectionEnded_ = false;
};

// Reads the rich text, no further than the end of the section under
// sectionHeading when one is given; sectionEnded tells whether it was reached.
bool ReadRtfUpTo(const QByteArray& rtf, QTextDocument& document, const QString& sectionHeading,
                 bool* sectionEnded = nullptr) {
    // Nobody edits the help text: an undo step per run would only hold memory.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    RtfParser parser(rtf, document);
    if (!sectionHeading.isEmpty()) parser.StopAfterSection(sectionHeading);
    const bool read = parser.Parse();
    if (!read) document.clear();
    document.setUndoRedoEnabled(undo);
    if (sectionEnded) *sectionEnded = parser.SectionEnded();
    return read;
}

// The first MaxHelpFileBytes of the file, or all of a smaller one.
bool ReadHelpBytes(const QString& path, QByteArray& bytes) {
    RegularFile file;
    if (file.Open(path) != FileOpen::Opened) return false;
    const qint64 n = qMin(file.size(), MaxHelpFileBytes);
    bytes.resize(n);
    return file.ReadAt(0, bytes.data(), n) == n;
}

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document) { return ReadRtfUpTo(rtf, document, QString()); }

bool LoadRtfFile(const QString& path, QTextDocument& document) {
    QByteArray bytes;
    if (!ReadHelpBytes(path, bytes)) return false;
    return ReadRtf(bytes, document);
}

bool KeepHelpSection(QTextDocument& document, const QString& heading, int pointSize) {
    // Every block separator is one position of the document, as "\n" is one
    // character of its plain text, so positions in the text are positions in
    // the document.
    const QString text = document.toPlainText();
    const qsizetype start = text.indexOf(heading);
    if (start < 0) return false;
    const qsizetype end = text.indexOf(QStringLiteral("\n\n\n"), start + heading.size());
    QTextCursor cursor(&document);
    if (end >= 0) {
        cursor.setPosition(int(end + 1));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.setPosition(0);
    cursor.setPosition(int(start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.select(QTextCursor::Document);
    QTextCharFormat size;
    size.setFontPointSize(pointSize);
    cursor.mergeCharFormat(size);
    return true;
}

HelpSectionLoad LoadHelpSection(const QString& path, const QString& heading, QTextDocument& document,
                                int pointSize) {
    // One reading of the file's first bytes, from which the document gets
    // the section alone: nothing before the heading and nothing after the
    // section's end is laid into it.
    QByteArray bytes;
    if (!ReadHelpBytes(path, bytes)) return HelpSectionLoad::Unreadable;
    QTextDocument whole;
    if (!ReadRtfUpTo(bytes, whole, heading)) return HelpSectionLoad::Unreadable;
    if (!KeepHelpSection(whole, heading, pointSize)) return HelpSectionLoad::NoSection;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor(&document).insertFragment(QTextDocumentFragment(&whole));
    document.setUndoRedoEnabled(undo);
    return HelpSectionLoad::Loaded;
}

QString HelpFileBusyText() { return QStringLiteral("Pliku pomoc jest używany przez inny program."); }

} // namespace quib
