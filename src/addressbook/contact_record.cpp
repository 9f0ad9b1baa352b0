/*
 * Converts a contact between separate text fields and the phone's packed record. GetRecord cuts
 * the values, derives the length table from the cut values, then writes the fields back to back
 * behind it through one running offset. Init goes the other way: it reads the table first, sums it
 * into start positions and decodes each field from there. Both depend on the same field order, so
 * a change to one needs the other. The codec works on the stored digits, while setNumber and
 * number translate to and from the form a user types.
 */
#include "addressbook/contact_record.h"

#include "codecs/conversions.h"
#include "core/debug_log.h"
#include "platform/cp1252.h"

#include <QDateTime>

namespace {

constexpr int BlockLength = 18;
constexpr quint8 NoLastNameMark = 0x77;

// Two bytes for each field: 19 fields make 38, 20 make 40.
int tableSize(quint8 layout)
{
    return layout == 19 ? 38 : 40;
}

int fieldCount(quint8 layout)
{
    return layout == 19 ? 19 : 20;
}

// A value cut to what its length byte can say, logged when cut.
QString fitted(const QString &value, int max, const char *field)
{
    if (value.size() <= max)
        return value;
    Debug::LogDebug(QStringLiteral("Contatto: %1 cut to %2 characters").arg(QLatin1String(field)).arg(max));
    return value.left(max);
}

// The byte at `at`, or nothing outside the data.
bool byteAt(const QByteArray &dat, qint64 at, quint8 &value)
{
    if (at < 0 || at >= dat.size())
        return false;
    value = quint8(dat.at(qsizetype(at)));
    return true;
}

} // namespace

Contatto::Contatto()
    : timeStamp_(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")))
{
    setXXX(QStringLiteral("K6--"));
}

QString Contatto::number(Number n) const
{
    QString out = numbers_[n];
    out.replace(u'A', u'*');
    out.replace(u'B', u'#');
    if (types_[n] == International)
        out.prepend(u'+');
    return out;
}

void Contatto::setNumber(Number n, const QString &text)
{
    QString value = text;
    if (value.startsWith(u'+')) {
        value.remove(0, 1);
        types_[n] = International;
    } else if (!value.isEmpty()) {
        types_[n] = National;
    }
    QString stored;
    stored.reserve(value.size());
    // "+39 02*5" arrives here as "39 02*5" with type 145 and is stored as "3902A5". A typed "A" or
    // "B" is dropped like any other letter, so a stored one stands only for "*" or "#".
    for (QChar c : std::as_const(value)) {
        if (c == u'*')
            stored += u'A';
        else if (c == u'#')
            stored += u'B';
        else if (c >= u'0' && c <= u'9')
            stored += c;
    }
    numbers_[n] = stored;
}

void Contatto::setXXX(const QString &v)
{
    // Exactly four characters, since GetRecord reserves four bytes for the tag and writes every
    // character: "AB" gets two blanks.
    xxx_ = v.left(4).leftJustified(4, u' ');
}

std::array<Contatto::Limited, 13> Contatto::limitedFields() const
{
    // GetRecord picks entries by their place in this array, not by field number: after place 5 the
    // two differ by one, as field 6, the block, has no text here (place 6 is field 7). The
    // pointers lead into this contact, so the array must not outlive it.
    return {{{0, &nome_, MaxWideText, "first name"},
             {1, cognome_.isEmpty() ? &nome_ : &cognome_, MaxWideText, "last name"},
             {2, &ditta_, MaxWideText, "company"},
             {3, &via_, MaxWideText, "street"},
             {4, &citta_, MaxWideText, "city"},
             {5, &paese_, MaxWideText, "country"},
             {7, &email_, MaxByteText, "e-mail"},
             {8, &url_, MaxByteText, "URL"},
             {9, &cap_, MaxByteText, "postal code"},
             {10, &numbers_[Telefono], MaxDigits, "number"},
             {11, &numbers_[Ufficio], MaxDigits, "number"},
             {12, &numbers_[Cell], MaxDigits, "number"},
             {13, &numbers_[Fax], MaxDigits, "number"}}};
}

QList<Contatto::Cut> Contatto::cuts() const
{
    QList<Cut> out;
    for (const Limited &f : limitedFields()) {
        if (f.field == 1 && cognome_.isEmpty())
            continue;
        if (f.text->size() > f.max)
            out.append({f.field, f.max});
    }
    return out;
}

int Contatto::GetRecord(QByteArray &rec) const
{
    const quint8 layout = Verzion == 19 ? 19 : 20;
    const std::array<Limited, 13> limited = limitedFields();
    const auto fit = [&limited](int k) { return fitted(*limited[k].text, limited[k].max, limited[k].name); };
    const std::array<QString, 6> wide = {fit(0), fit(1), fit(2), fit(3), fit(4), fit(5)};
    const std::array<QString, 3> narrow = {fit(6), fit(7), fit(8)};
    const std::array<QString, 4> digits = {fit(9), fit(10), fit(11), fit(12)};
    const QString stamp = fitted(timeStamp_, MaxByteText, "time stamp");

    // 2. The field lengths.
    std::array<int, 20> length{};
    // Two bytes a character and two for the end: "Rossi" takes 12, and the longest text, 126
    // characters, takes 254, which still fits the length byte.
    for (int k = 0; k < 6; ++k)
        length[k] = 2 * int(wide[k].size()) + 2;
    length[6] = BlockLength;
    for (int k = 0; k < 3; ++k)
        length[7 + k] = int(narrow[k].size()) + 1;
    // Two digits a byte, and always room for a filler: 5 digits take 3 bytes, 4 digits also 3, and
    // 508 take 255, the most a length byte can say.
    for (int k = 0; k < 4; ++k)
        length[10 + k] = int(digits[k].size()) / 2 + 1;
    for (int k = 14; k < 18; ++k)
        length[k] = 1;
    length[18] = int(stamp.size()) + 1;
    length[19] = layout == 20 ? 4 : 0;

    // 3, 4. The record, all zeros, and its length table.
    const int fields = fieldCount(layout);
    int total = tableSize(layout);
    for (int k = 0; k < fields; ++k)
        total += length[k];
    rec = QByteArray(total, '\0');
    // Only the low byte of each entry is written; the high one stays 0 from the fill.
    for (int k = 0; k < fields; ++k)
        rec[2 * k] = char(length[k]);

    // 5. Fields 0 to 5.
    int at = tableSize(layout);
    for (const QString &text : wide)
        ModuloConv::StringaInUnicode(text, rec, at);

    // 6. The block.
    QByteArray block(BlockLength, '\0');
    block[0] = char(gruppo_);
    int inBlock = 2;
    if (!cognome_.isEmpty()) {
        ModuloConv::StringaInUnicode(cognome_.left(6), block, inBlock);
    } else {
        // Six characters fill bytes 2 to 13 and their end falls on bytes 14 and 15, so the mark
        // must be written after the text or it would be lost.
        ModuloConv::StringaInUnicode(nome_.left(6), block, inBlock);
        block[14] = char(NoLastNameMark);
        block[15] = char(NoLastNameMark);
    }
    rec.replace(at, BlockLength, block);
    at += BlockLength;

    // 7. Texts, numbers, types, time stamp.
    for (const QString &text : narrow)
        ModuloConv::StringaInByte(text, rec, at);
    for (const QString &number : digits)
        ModuloConv::NumeroInBCD(number, rec, at);
    for (quint8 type : types_)
        rec[at++] = char(type);
    ModuloConv::StringaInByte(stamp, rec, at);

    // 8. The tag, the record's last four bytes.
    if (layout == 20) {
        for (QChar c : xxx_)
            rec[at++] = char(Cp1252::fromUnicode(c));
    }
    return total;
}

bool Contatto::Init(const QByteArray &dat, quint8 ver, qint64 base)
{
    // Set before the check, so a rejected layout stays in Verzion; GetRecord then writes layout
    // 20.
    Verzion = ver;
    if (ver != 19 && ver != 20)
        return false;
    const int fields = fieldCount(ver);
    std::array<int, 20> length{};
    for (int k = 0; k < fields; ++k) {
        quint8 low = 0;
        if (!byteAt(dat, base + 2 * k, low))
            return false;
        length[k] = low;
    }
    // Where each field begins: the previous one's start plus its length.
    std::array<qint64, 20> start{};
    // With layout 20 and first lengths 12 and 10, field 0 starts at base + 40, field 1 at base +
    // 52 and field 2 at base + 62. One wrong length shifts every later field.
    qint64 at = base + tableSize(ver);
    for (int k = 0; k < fields; ++k) {
        start[k] = at;
        at += length[k];
    }
    // Offsets are below 2^24 and lengths below 256: every start fits an int.
    const auto text16 = [&](int k) { return ModuloConv::UnicodeInStringa(dat, int(start[k]), length[k]); };
    const auto text8 = [&](int k) { return ModuloConv::ByteInStringa(dat, int(start[k]), length[k]); };

    nome_ = text16(0);
    cognome_ = text16(1);
    ditta_ = text16(2);
    via_ = text16(3);
    citta_ = text16(4);
    paese_ = text16(5);

    quint8 group = 0, mark14 = 0, mark15 = 0;
    if (!byteAt(dat, start[6], group) || !byteAt(dat, start[6] + 14, mark14) || !byteAt(dat, start[6] + 15, mark15))
        return false;
    gruppo_ = group;
    // The mark says field 1 only repeats the first name; kept, it would come back as a real last
    // name and the next GetRecord would write no mark.
    if (mark14 == NoLastNameMark && mark15 == NoLastNameMark)
        cognome_.clear();

    email_ = text8(7);
    url_ = text8(8);
    cap_ = text8(9);
    for (int n = 0; n < 4; ++n)
        numbers_[n] = ModuloConv::BCDInNumero(dat, int(start[10 + n]), length[10 + n]);
    for (int n = 0; n < 4; ++n) {
        quint8 type = 0;
        if (!byteAt(dat, start[14 + n], type))
            return false;
        types_[n] = type;
    }
    timeStamp_ = text8(18);
    // Layout 19 carries no tag, so the contact keeps the one it had.
    if (ver == 20)
        setXXX(text8(19));
    return true;
}

QString Contatto::ToString() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s;
    s += QStringLiteral("Cognome: ") + cognome_ + crlf;
    s += QStringLiteral("Nome: \t") + nome_ + crlf;
    s += QStringLiteral("Ditta: \t") + ditta_ + crlf;
    s += QStringLiteral("Via: \t") + via_ + crlf;
    s += QStringLiteral("Città: \t") + citta_ + crlf;
    s += QStringLiteral("Paese: \t") + paese_ + crlf;
    s += QStringLiteral("CAP: \t") + cap_ + crlf;
    s += QStringLiteral("email: \t") + email_ + crlf;
    s += QStringLiteral("URL: \t") + url_ + crlf;
    // The numbers appear as stored, with "A" and "B" and no "+", so a trace shows the record's
    // digits rather than what the user typed.
    s += QStringLiteral("Tel: \t") + numbers_[Telefono] + crlf;
    s += QStringLiteral("Uff: \t") + numbers_[Ufficio] + crlf;
    s += QStringLiteral("Cell: \t") + numbers_[Cell] + crlf;
    s += QStringLiteral("Fax: \t") + numbers_[Fax] + crlf;
    s += QStringLiteral("VIP: \t") + QString::number(gruppo_) + crlf;
    s += QStringLiteral("TimeStamp: ") + timeStamp_ + crlf;
    return s;
}
