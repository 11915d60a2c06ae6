#pragma once
// Alt with a key that no shortcut took types nothing: installed on the
// application, it hands such a press to its control without the key's text,
// so a text field inserts nothing while the key code still acts. AltGr,
// which gives the Polish letters, is no Alt.

#include <QObject>

namespace installer {

class AltKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace installer
