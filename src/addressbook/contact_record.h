#pragma once
// One contact of the phone's own address-book database (the "5F02"/"5F03"
// data file, see phone_address_book.h) and the codec of its record.
//
// A record is a length table (one 16-bit little-endian entry per field, the
// high byte 0) and the fields back to back:
//   0 first name, 1 last name (the first name again when there is none),
//   2 company, 3 street, 4 city, 5 country    16-bit text: ANSI byte, 0; 0 0
//   6 group and short-name block               18 bytes (below)
//   7 e-mail, 8 web address, 9 postal code     8-bit text: ANSI bytes, 0
//   10-13 home, office, mobile, fax number     semi-octets, "F"/"FF" filler
//   14-17 their types of number                one byte each
//   18 time stamp "yyyymmddThhmmss"            8-bit text
//   19 tag of four characters                  layout 20 only, no terminator
// Layout 19 has fields 0 to 18 (a table of 38 bytes), layout 20 all twenty
// (40 bytes).
//
// The block: byte 0 the group byte ("0", "1" a VIP, "2"), byte 1 0, from
// byte 2 the first six characters of the last name as 16-bit text; with no
// last name those of the first name, and 0x77 0x77 at bytes 14 and 15 to say
// that field 1 holds a copy of the first name.
//
// Numbers are kept as the phone stores them: no "+" (the type of number
// says international, 145, or not, 129; 255 never set), "*" as "A" and "#"
// as "B". The Let rules of the number properties do that conversion.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

class Contatto
{
public:
    // A new contact: every text empty, group byte 0, the four types 255,
    // the local time of now as its time stamp, the tag "K6--".
    Contatto();

    // The record layout, 19 or 20 (0 until the collection or Init sets it).
    quint8 Verzion = 0;

    enum Number { Telefono = 0, Ufficio = 1, Cell = 2, Fax = 3 };
    static constexpr quint8 International = 145;
    static constexpr quint8 National = 129;
    static constexpr quint8 NeverSet = 255;

    // Text properties: stored and returned unchanged.
    QString Cognome() const { return cognome_; }
    void setCognome(const QString &v) { cognome_ = v; }
    QString Nome() const { return nome_; }
    void setNome(const QString &v) { nome_ = v; }
    QString Ditta() const { return ditta_; }
    void setDitta(const QString &v) { ditta_ = v; }
    QString Via() const { return via_; }
    void setVia(const QString &v) { via_ = v; }
    QString Citta() const { return citta_; }
    void setCitta(const QString &v) { citta_ = v; }
    QString Paese() const { return paese_; }
    void setPaese(const QString &v) { paese_ = v; }
    QString email() const { return email_; }
    void setEmail(const QString &v) { email_ = v; }
    QString URL() const { return url_; }
    void setURL(const QString &v) { url_ = v; }
    QString CAP() const { return cap_; }
    void setCAP(const QString &v) { cap_ = v; }
    QString TimeStamp() const { return timeStamp_; }
    void setTimeStamp(const QString &v) { timeStamp_ = v; }

    // Number properties. Let: a leading "+" is removed and makes the type
    // 145, any other non-empty text 129, an empty one keeps the type; "*"
    // becomes "A", "#" "B"; other characters have no place in the record
    // and are dropped. Get: "A" and "B" back to "*" and "#", "+" in front
    // when the type is 145.
    QString number(Number n) const;
    void setNumber(Number n, const QString &text);
    QString NumTelefono() const { return number(Telefono); }
    void setNumTelefono(const QString &v) { setNumber(Telefono, v); }
    QString NumUfficio() const { return number(Ufficio); }
    void setNumUfficio(const QString &v) { setNumber(Ufficio, v); }
    QString NumCell() const { return number(Cell); }
    void setNumCell(const QString &v) { setNumber(Cell, v); }
    QString NumFax() const { return number(Fax); }
    void setNumFax(const QString &v) { setNumber(Fax, v); }
    // The number as stored (digits, "A", "B") and its type of number.
    QString storedNumber(Number n) const { return numbers_[n]; }
    quint8 numberType(Number n) const { return types_[n]; }

    quint8 Gruppo() const { return gruppo_; }
    void setGruppo(quint8 v) { gruppo_ = v; }

    // The tag: always four characters (filled with blanks, or cut).
    QString XXX() const { return xxx_; }
    void setXXX(const QString &v);

    // The record in layout Verzion (19, or 20 for any other value) into
    // `rec`, sized to it; returns its length. A field too long for its one
    // length byte (16-bit text over 126 characters, 8-bit text over 254,
    // a number over 508 digits) is cut to what fits.
    int GetRecord(QByteArray &rec) const;
    // Reads the record at byte `base` of `dat` in layout `ver`. False when a
    // byte read directly (a length entry, the block's bytes 0, 14 and 15, a
    // type byte) lies outside `dat`, or the layout is neither 19 nor 20; the
    // contact then holds what was read before. A text or number running
    // past the end is read as far as `dat` goes.
    bool Init(const QByteArray &dat, quint8 ver, qint64 base);

    // The contact in lines for tracing: "Cognome: ...", "Nome:\t..." etc.
    QString ToString() const;

    // The field limits of the record.
    static constexpr int MaxWideText = 126;
    static constexpr int MaxByteText = 254;
    static constexpr int MaxDigits = 508;

    // A field of the user's GetRecord would cut: its number in the record
    // (0 to 5 the 16-bit texts, 7 to 9 the 8-bit texts, 10 to 13 the
    // numbers) and how many characters (digits of a number) it keeps.
    struct Cut {
        int field = 0;
        int kept = 0;
    };
    // Those fields, in field order. The last name that repeats a missing
    // one's first name counts once, as the first name.
    QList<Cut> cuts() const;

private:
    // The fields with a limit, as GetRecord writes them: the field's
    // number, its text (digits for a number), the limit, the log's name.
    struct Limited {
        int field;
        const QString *text;
        int max;
        const char *name;
    };
    std::array<Limited, 13> limitedFields() const;

    QString cognome_, nome_, ditta_, via_, citta_, paese_, email_, url_, cap_, timeStamp_;
    std::array<QString, 4> numbers_;
    std::array<quint8, 4> types_{NeverSet, NeverSet, NeverSet, NeverSet};
    quint8 gruppo_ = 0;
    QString xxx_;
};
