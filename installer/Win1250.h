#pragma once
// Windows-1250, the code page of the texts the installer reads (the agreement
// text, cabinet names stored without the UTF-8 flag). The installer keeps its
// own copy: it shares no code with the main program.

#include <QByteArrayView>
#include <QString>

namespace installer {

QString DecodeWin1250(QByteArrayView bytes);

} // namespace installer
