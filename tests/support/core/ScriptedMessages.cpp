/*
 * Stands in for the message service in tests, keeping two lists: the calls made so far and the
 * answers still to give. Each question is appended to the calls first and then handed to Take,
 * which pops the next answer and checks its kind and expected text; plain messages are recorded
 * but use no answer. After a mismatch the question method returns a refusing or cancelling result,
 * so the code under test runs on while the test is already marked as failed.
 */
#include "support/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace quib::test {
namespace {
// Writes the call much as it would look in code, adding only the fields its kind uses: an
// AskNumber with text "Hours" and default "5" becomes AskNumber("Hours", default "5").
std::string Describe(const MessageCall& call)
{
    std::string s = std::string(MessageKindName(call.kind)) + "(\"" + call.text.toStdString() + "\"";
    if (call.kind == MessageKind::AskTwoButtons)
        s += ", \"" + call.first.toStdString() + "\", \"" + call.second.toStdString() + "\"";
    if (call.kind == MessageKind::InputQuery)
        s += ", caption \"" + call.caption.toStdString() + "\"";
    if (call.kind == MessageKind::AskNumber || call.kind == MessageKind::InputQuery)
        s += ", default \"" + call.defaultText.toStdString() + "\"";
    return s + ")";
}
} // namespace

const char* MessageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::ShowMessageOk: return "ShowMessageOk";
    case MessageKind::AskYesNo: return "AskYesNo";
    case MessageKind::AskTwoButtons: return "AskTwoButtons";
    case MessageKind::AskNumber: return "AskNumber";
    case MessageKind::InputQuery: return "InputQueryDialog";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is left out.
    return "?";
}

ScriptedMessageService::~ScriptedMessageService()
{
    if (requireAllUsed_ && !script_.empty()) {
        std::string unused;
        for (const Answer& a : script_)
            unused += "\n  answer expecting \"" + a.expect.toStdString() + "\"";
        ADD_FAILURE() << script_.size() << " scripted answer(s) never asked for:" << unused;
    }
}

ScriptedMessageService& ScriptedMessageService::Push(Answer answer)
{
    script_.push_back(std::move(answer));
    return *this;
}

ScriptedMessageService& ScriptedMessageService::AnswerYes(const QString& expect)
{
    return AnswerButton(AnswerFirst, expect);
}

ScriptedMessageService& ScriptedMessageService::AnswerNo(const QString& expect)
{
    return AnswerButton(AnswerSecond, expect);
}

ScriptedMessageService& ScriptedMessageService::AnswerButton(int button, const QString& expect)
{
    // The number is handed back to the asking code as it is, with no check that the question has
    // such a button.
    return Push({AnswerKind::Button, button, {}, false, expect});
}

ScriptedMessageService& ScriptedMessageService::AnswerNumber(const QString& typed, const QString& expect)
{
    return Push({AnswerKind::Number, 0, typed, false, expect});
}

ScriptedMessageService& ScriptedMessageService::CancelNumber(const QString& expect)
{
    // AskNumber returns only the answer's text, so the cancel travels as the number's own text;
    // the cancelled flag is read by InputQueryDialog alone.
    return Push({AnswerKind::Number, 0, QString::number(AskNumberCancelled), true, expect});
}

ScriptedMessageService& ScriptedMessageService::AnswerInput(const QString& typed, const QString& expect)
{
    return Push({AnswerKind::Input, 0, typed, false, expect});
}

ScriptedMessageService& ScriptedMessageService::CancelInput(const QString& expect)
{
    return Push({AnswerKind::Input, 0, {}, true, expect});
}

QStringList ScriptedMessageService::Texts() const
{
    QStringList out;
    for (const MessageCall& c : calls_)
        out << c.text;
    return out;
}

QStringList ScriptedMessageService::Messages() const
{
    QStringList out;
    for (const MessageCall& c : calls_)
        if (c.kind == MessageKind::ShowMessageOk)
            out << c.text;
    return out;
}

bool ScriptedMessageService::Saw(const QString& substring) const
{
    for (const MessageCall& c : calls_)
        if (c.text.contains(substring))
            return true;
    return false;
}

// Returns a pointer into current_, which the next Take overwrites, so callers read it at once and
// don't keep it. Null means the test has already been failed here.
const ScriptedMessageService::Answer* ScriptedMessageService::Take(AnswerKind kind, const MessageCall& call)
{
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected question, no scripted answer: " << Describe(call);
        return nullptr;
    }
    // Copied out first, because pop_front destroys the element in the queue. The answer is spent
    // even if a check below rejects it.
    current_ = script_.front();
    script_.pop_front();
    if (current_.kind != kind) {
        ADD_FAILURE() << "scripted answer is of another kind than the question: " << Describe(call);
        return nullptr;
    }
    // The match is case-sensitive and may fall anywhere in the text; an empty expectation accepts
    // any question.
    if (!current_.expect.isEmpty() && !call.text.contains(current_.expect)) {
        ADD_FAILURE() << "question does not contain \"" << current_.expect.toStdString()
                      << "\": " << Describe(call);
        return nullptr;
    }
    return &current_;
}

int ScriptedMessageService::ShowMessageOk(const QString& text)
{
    calls_.append({MessageKind::ShowMessageOk, text, {}, {}, {}, {}});
    return AnswerFirst;
}

int ScriptedMessageService::AskYesNo(const QString& text)
{
    calls_.append({MessageKind::AskYesNo, text, {}, {}, {}, {}});
    const Answer* a = Take(AnswerKind::Button, calls_.last());
    // Without a fitting answer the question counts as refused, so code that asks before acting
    // takes its second-button path.
    return a ? a->button : AnswerSecond;
}

int ScriptedMessageService::AskTwoButtons(const QString& text, const QString& first, const QString& second)
{
    calls_.append({MessageKind::AskTwoButtons, text, {}, first, second, {}});
    const Answer* a = Take(AnswerKind::Button, calls_.last());
    return a ? a->button : AnswerSecond;
}

QString ScriptedMessageService::AskNumber(const QString& text, const QString& defaultText)
{
    calls_.append({MessageKind::AskNumber, text, {}, {}, {}, defaultText});
    const Answer* a = Take(AnswerKind::Number, calls_.last());
    return a ? a->text : QString::number(AskNumberCancelled);
}

bool ScriptedMessageService::InputQueryDialog(const QString& caption, const QString& prompt, QString& text)
{
    // The text is recorded before it can be replaced below, so the call keeps what the field held
    // on entry.
    calls_.append({MessageKind::InputQuery, prompt, caption, {}, {}, text});
    const Answer* a = Take(AnswerKind::Input, calls_.last());
    // On a cancel or a mismatch the caller's text is left untouched.
    if (!a || a->cancelled)
        return false;
    text = a->text;
    return true;
}

ScopedMessageService::ScopedMessageService(MessageService& service)
    : previous_(InstallMessageService(&service))
{
}

ScopedMessageService::~ScopedMessageService() { InstallMessageService(previous_); }

} // namespace quib::test
