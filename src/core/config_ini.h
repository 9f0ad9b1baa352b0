#pragma once
// config.ini in the program folder: the model, the port, the speed and the
// SMS archive folder, known before the model's settings can be read, and
// presettable by an administrator.
//
// The file is Windows-1252, byte for byte as it always was, unless a
// value (the archive folder) holds a character the code page lacks: then
// it is UTF-8 behind a byte-order mark (platform/own_text.h), and a file
// that is valid UTF-8 is read as UTF-8.
//
// Lines end with CR LF (a lone LF or CR is accepted on reading). Empty lines
// and lines that begin with "#" are comments; every other line is
// KEY=VALUE, with the key before the first "=" and the value up to the
// second, compared exactly (no trimming, case-sensitive):
//   TEL=0..23          the model; stored as General/Cell under the model in
//                      force before the line, which then becomes PhoneModel
//   PORT=1..16|IRDA    Config/Porta (and IrDAMode 0), or IrDAMode 1 and Config/IrDA "1"
//   SPEED=0..3         AppSettings.Speed and General/Speed
//   SMS_ARCHIVE=folder AppSettings.SMSArcDir and SMS/SMSArcDir (empty: the default folder)
// Anything else (other keys, values out of range, a line without "=") is
// ignored. Each store write goes to the model in force at that line.

#include <QByteArray>
#include <QString>

namespace Modulo1 {

// Reads config.ini when the program folder holds one; false when there is none.
bool ReadConfigIni();
// Rewrites config.ini from PhoneModel, IrDAMode and the stored Config/Porta,
// General/Speed and SMS/SMSArcDir of the current model.
void WriteConfigIni();

} // namespace Modulo1

namespace ConfigIni {
// The file's path in the program folder.
QString FilePath();
// The bytes WriteConfigIni writes, for the current state.
QByteArray Contents();
} // namespace ConfigIni
