#include "media/binary_slots.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "platform/vb.h"

#include <QRegularExpression>

namespace BinarySlots {

namespace {


bool isHexText(const QString &text)
{
    for (QChar c : text) {
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return false;
    }
    return true;
}

// The percentage of the status bar after block b of n, rounded down.
QString percentText(int block, int blocks)
{
    return QString::number(block * 100 / blocks) + u'%';
}

} // namespace

ReadResult objectOfReply(const QString &reply, const QString &type, int index)
{
    // A refusal, or a reply of nothing but OK (which comes back with its
    // framing, "OK" at characters 3 and 4): the slot holds nothing.
    if (reply == AtResults::Errore || vb::Mid(reply, 3, 2) == u"OK")
        return {};

    static const QRegularExpression header(
        QString::fromLatin1(R"re(^\^SBNR:\s*"?([A-Za-z]+)"?\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$)re"));
    const ReadResult broken{ReadResult::Broken, {}};
    QString hex;
    int parts = 0;      // announced by the headers
    int part = 0;       // the header last read
    bool partHasData = false;
    for (const QString &raw : reply.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            if (part > 0 && !partHasData)
                return broken;
            const int count = m.captured(4).toInt();
            if (m.captured(1).compare(type, Qt::CaseInsensitive) != 0 || m.captured(2).toInt() != index
                || m.captured(3).toInt() != part + 1 || count < 1 || (parts != 0 && count != parts))
                return broken;
            parts = count;
            part += 1;
            partHasData = false;
            continue;
        }
        // A line of another answer before the first header ("+CMEC: 0,0,0",
        // passed on with this one) is no part of the object, which begins
        // at its own header; data before it are.
        const bool data = line.size() % 2 == 0 && isHexText(line);
        if (part == 0 && !data)
            continue;
        // Data belong to a part, and are whole bytes of hexadecimal digits.
        if (part == 0 || !data)
            return broken;
        hex += line;
        partHasData = true;
    }
    if (parts == 0 || part != parts || !partHasData)
        return broken;
    return {ReadResult::Object, QByteArray::fromHex(hex.toLatin1())};
}

QStringList hexBlocksOf(const QByteArray &bytes)
{
    QStringList blocks;
    for (qsizetype at = 0; at < bytes.size(); at += BlockBytes)
        blocks.append(QString::fromLatin1(bytes.mid(at, BlockBytes).toHex().toUpper()));
    if (blocks.isEmpty())
        blocks.append(QString());
    return blocks;
}

bool writeBlocks(const QString &type, int index, const QStringList &blocks, const UploadTimeouts &timeouts,
                 UploadProgress &progress)
{
    const int count = int(blocks.size());
    if (count < 1 || count > MaxBlocks)
        return false;
    Modulo1::SendAT(QStringLiteral("AT^SBNW=%1,%2,0").arg(type).arg(index), timeouts.clear, true);
    if (progress.start)
        progress.start(count);
    for (int b = 1; b <= count; ++b) {
        const QString command = QStringLiteral("AT^SBNW=%1,%2,%3,%4").arg(type).arg(index).arg(b).arg(count);
        if (Modulo1::SendAT(command, timeouts.header, true) != AtResults::Prompt)
            return false;
        // The digits go out one by one, as the phone's input expects them.
        const QByteArray digits = blocks.at(b - 1).toLatin1();
        for (char digit : digits)
            Link::Write(QByteArray(1, digit));
        // Only an OK takes the block: an error, and a phone that fell silent
        // after the data, both fail the upload.
        const AtReply end = Modulo1::SendATReply(AtLines::CtrlZ, timeouts.end, false);
        if (end.outcome != AtOutcome::Ok)
            return false;
        if (progress.step)
            progress.step(b);
        if (progress.showText)
            progress.showText(percentText(b, count));
    }
    return true;
}

} // namespace BinarySlots
