#pragma once
// A text that must stay on one line: a name the phone holds, a field of a
// contact. Every control character (C0, DEL and C1: a line break, a tab,
// a NUL ...) becomes one blank; a CR LF pair is one line break and gives
// one blank. Everything else stays as it is, blanks around it included.

#include <QString>
#include <QStringView>

namespace ModuloConv {

QString ControlsAsBlanks(QStringView text);

} // namespace ModuloConv
