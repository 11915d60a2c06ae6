#pragma once
// A MessageService for tests: records every message, question and prompt in
// order and answers the questions from a script. A question with no scripted
// answer, an answer of the wrong kind, or a question whose text does not
// contain the expected text fails the running test with the question's text.
// Answers left unused when the service is destroyed fail the test too (an
// expected question never came).
//
//   ScriptedMessageService messages;
//   ScopedMessageService install(messages);
//   messages.AnswerYes(QStringLiteral("Czy usunąć")).AnswerNumber(QStringLiteral("12"));
//   RunTheCommand();
//   EXPECT_EQ(messages.Messages(), QStringList{...});

#include "school/Messages.h"
#include "support/core/QtPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace quib::test {

enum class MessageKind { ShowMessageOk, AskYesNo, AskTwoButtons, AskNumber, InputQuery };

const char* MessageKindName(MessageKind kind);

struct MessageCall {
    MessageKind kind = MessageKind::ShowMessageOk;
    QString text;        // the message, the question or the prompt
    QString caption;     // InputQuery: the window caption
    QString first;       // AskTwoButtons: the first button's caption
    QString second;      // AskTwoButtons: the second button's caption
    QString defaultText; // AskNumber: the default; InputQuery: the text on entry
};

class ScriptedMessageService : public MessageService {
public:
    ScriptedMessageService() = default;
    ScriptedMessageService(const ScriptedMessageService&) = delete;
    ScriptedMessageService& operator=(const ScriptedMessageService&) = delete;
    ~ScriptedMessageService() override;

    // Script. Each answer is used by the next question, in order. `expect`,
    // when not empty, must be contained in the question's text.
    // AskYesNo or AskTwoButtons: 1 ("&Tak" / first caption).
    ScriptedMessageService& AnswerYes(const QString& expect = {});
    // AskYesNo or AskTwoButtons: 2 ("&Nie" / second caption / Esc).
    ScriptedMessageService& AnswerNo(const QString& expect = {});
    // AskYesNo or AskTwoButtons: any button number.
    ScriptedMessageService& AnswerButton(int button, const QString& expect = {});
    // AskNumber: the typed text.
    ScriptedMessageService& AnswerNumber(const QString& typed, const QString& expect = {});
    // AskNumber: cancelled ("2147483646").
    ScriptedMessageService& CancelNumber(const QString& expect = {});
    // InputQueryDialog / InputQueryDefault: Ok with this text.
    ScriptedMessageService& AnswerInput(const QString& typed, const QString& expect = {});
    // InputQueryDialog / InputQueryDefault: cancelled, the text unchanged.
    ScriptedMessageService& CancelInput(const QString& expect = {});

    // What was asked and shown, in order.
    const QList<MessageCall>& Calls() const { return calls_; }
    // The texts of every call, in order.
    QStringList Texts() const;
    // The texts of the ShowMessageOk calls, in order.
    QStringList Messages() const;
    // True when some call's text contains the substring.
    bool Saw(const QString& substring) const;
    // Scripted answers not used yet.
    int PendingAnswers() const { return static_cast<int>(script_.size()); }
    // Forgets the recorded calls (the script stays).
    void ClearCalls() { calls_.clear(); }
    // Whether unused answers fail the test on destruction (on by default).
    void SetRequireAllAnswersUsed(bool on) { requireAllUsed_ = on; }

    int ShowMessageOk(const QString& text) override;
    int AskYesNo(const QString& text) override;
    int AskTwoButtons(const QString& text, const QString& first, const QString& second) override;
    QString AskNumber(const QString& text, const QString& defaultText) override;
    bool InputQueryDialog(const QString& caption, const QString& prompt, QString& text) override;

private:
    enum class AnswerKind { Button, Number, Input };
    struct Answer {
        AnswerKind kind;
        int button = 0;
        QString text;
        bool cancelled = false;
        QString expect;
    };

    ScriptedMessageService& Push(Answer answer);
    // The next answer if it fits the question; otherwise fails the test.
    const Answer* Take(AnswerKind kind, const MessageCall& call);

    QList<MessageCall> calls_;
    std::deque<Answer> script_;
    Answer current_{};
    bool requireAllUsed_ = true;
};

// Installs a message service for the life of the object and restores the one
// installed before.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService& service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

} // namespace quib::test
