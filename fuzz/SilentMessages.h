#pragma once
// The project fuzzers' message service: every question is answered no, every
// message is kept, so a fuzzer can compare what two loads said.

#include "school/Messages.h"

#include <QString>

class SilentMessages : public quib::MessageService {
public:
    int ShowMessageOk(const QString& text) override
    {
        shown += text;
        return quib::AnswerFirst;
    }
    int AskYesNo(const QString&) override { return quib::AnswerSecond; }
    int AskTwoButtons(const QString&, const QString&, const QString&) override { return quib::AnswerSecond; }
    QString AskNumber(const QString&, const QString&) override { return QString::number(quib::AskNumberCancelled); }
    bool InputQueryDialog(const QString&, const QString&, QString&) override { return false; }
    QString shown;
};
