#pragma once
// An address book's "export all" with a photo on every contact, as the
// contact programs write it, generated into a file rather than kept in the
// tree: Apple's vCard 3.0 (base64 folded onto lines that begin with a
// blank), Android's vCard 2.1 (base64 folded the same way, a blank line
// after it) and a vCard 4.0 writer's data: URI. Contact i (from 1) is
// "Anna Rossi<i>", her mobile number "+39333" and i in seven digits.
// Header only.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestSupport {

enum class ExportForm { Apple30, Android21, DataUri40 };

inline QString exportedFamilyName(int i)
{
    return QStringLiteral("Rossi%1").arg(i);
}

inline QString exportedNumber(int i)
{
    return QStringLiteral("+39333%1").arg(i, 7, 10, QLatin1Char('0'));
}

// `text` cut into lines of `width` characters, each after the first
// beginning with a blank, every line ended by CR LF.
inline QByteArray foldedValue(const QByteArray &text, int first, int width)
{
    QByteArray out = text.left(first) + "\r\n";
    for (qsizetype at = first; at < text.size(); at += width)
        out += ' ' + text.mid(at, width) + "\r\n";
    return out;
}

// Writes the export of `contacts` contacts with photos of `photoOctets`
// octets each to `path`; false when it could not be written.
inline bool writeExportWithPhotos(const QString &path, ExportForm form, int contacts, int photoOctets)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray photo(photoOctets, Qt::Uninitialized);
    for (int i = 0; i < photoOctets; ++i)
        photo[i] = char((i * 131 + 17) % 256);
    const QByteArray base64 = photo.toBase64();
    for (int i = 1; i <= contacts; ++i) {
        const QByteArray family = exportedFamilyName(i).toLatin1();
        const QByteArray number = exportedNumber(i).toLatin1();
        QByteArray card = "BEGIN:VCARD\r\n";
        switch (form) {
        case ExportForm::Apple30:
            card += "VERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:" + family + ";Anna;;;\r\nFN:Anna " + family
                    + "\r\nTEL;type=CELL;type=VOICE;type=pref:" + number + "\r\n"
                    + foldedValue("PHOTO;ENCODING=b;TYPE=JPEG:" + base64, 75, 74);
            break;
        case ExportForm::Android21:
            card += "VERSION:2.1\r\nN:" + family + ";Anna;;;\r\nFN:Anna " + family + "\r\nTEL;CELL:" + number + "\r\n"
                    + foldedValue("PHOTO;ENCODING=BASE64;JPEG:" + base64, 103, 76) + "\r\n";
            break;
        case ExportForm::DataUri40:
            card += "VERSION:4.0\r\nFN:Anna " + family + "\r\nN:" + family + ";Anna;;;\r\nTEL;VALUE=uri;TYPE=cell:tel:" + number
                    + "\r\n" + foldedValue("PHOTO:data:image/jpeg;base64," + base64, 75, 74);
            break;
        }
        card += "END:VCARD\r\n";
        if (file.write(card) != card.size())
            return false;
    }
    return file.flush();
}

} // namespace TestSupport
