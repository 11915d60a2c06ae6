#pragma once
// A message service for death tests: every message and question goes to
// stderr, where the death test's pattern looks for it; questions answer yes.

#include "school/Messages.h"

#include <cstdio>

namespace quib::test {

class StderrMessages : public MessageService {
public:
    int ShowMessageOk(const QString& text) override
    {
        std::fprintf(stderr, "MESSAGE[%s]\n", text.toUtf8().constData());
        return AnswerFirst;
    }
    int AskYesNo(const QString& text) override
    {
        std::fprintf(stderr, "QUESTION[%s]\n", text.toUtf8().constData());
        return AnswerFirst;
    }
    int AskTwoButtons(const QString& text, const QString&, const QString&) override { return AskYesNo(text); }
    QString AskNumber(const QString&, const QString&) override { return QString::number(AskNumberCancelled); }
    bool InputQueryDialog(const QString&, const QString&, QString&) override { return false; }
};

} // namespace quib::test
