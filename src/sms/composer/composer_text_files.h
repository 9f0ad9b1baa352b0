#pragma once
// The composer's text files: the lines of a file appended to the message,
// and the message written to a file, as the open and save buttons do it.

#include <QByteArray>
#include <QString>

namespace SmsComposer {

// The message `text` followed by every line of the file, each line ended by
// CR LF (the last one too). Lines end at CR LF, CR or LF. The bytes are read
// as UTF-8 when they are valid UTF-8, else as Windows-1252, the code page of
// the files the program writes and of the phone programs it works with.
QString AppendFileLines(const QString &text, const QByteArray &fileBytes);

// The bytes of a saved message: the text unchanged (its CR LF breaks
// included, no preparation, no signature), then CR LF, in UTF-8, so every
// letter of the GSM alphabet (the Greek capitals among them) comes back as
// it was when the file is opened again.
QByteArray TextFileBytes(const QString &text);

// The file choosers' titles and filters (texts 119 to 122, in Qt's form),
// and the file they start with: the program folder's "*.txt".
QString OpenTextFileTitle();
QString OpenTextFileFilter();
QString SaveTextFileTitle();
QString SaveTextFileFilter();
QString TextFileStartPath();

} // namespace SmsComposer
