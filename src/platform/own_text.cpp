/*
 * Chooses between Windows-1252 and marked UTF-8 and converts both ways. A whole text goes through
 * encode() and decode(), which settle the form by content. A record file instead gets one Form
 * from formFor(), which fileStart() and every field() of that file must share; on reading,
 * formOf() recovers it from the mark, and records() and fieldText() do the rest.
 */
#include "platform/own_text.h"

#include "platform/cp1252.h"

#include <QStringDecoder>

#include <algorithm>

namespace OwnText {

namespace {

constexpr int MostOctetsPerCharacter = 3;

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work when the result is turned into a QString, so this otherwise unused
    // text is what makes hasError() meaningful.
    const QString text = utf8.decode(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}

bool allAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

Form formFor(const QStringList &texts)
{
    // An empty list counts as fitting and gives Cp1252.
    const bool fits = std::all_of(texts.cbegin(), texts.cend(), [](const QString &t) { return Cp1252::canEncode(t); });
    return fits ? Form::Cp1252 : Form::Utf8;
}

QByteArray encode(const QString &text)
{
    if (Cp1252::canEncode(text)) {
        const QByteArray bytes = Cp1252::fromUnicode(text);
        // Pure ASCII reads the same either way. "Ã©" is the octets C3 A9 in Windows-1252, which
        // are also valid UTF-8 for "é", so that text falls through to the marked form.
        if (allAscii(bytes) || !isUtf8(bytes))
            return bytes;
    }
    return Utf8Mark.toByteArray() + text.toUtf8();
}

QString decode(const QByteArray &bytes)
{
    return Cp1252::utf8OrCp1252(bytes);
}

Form formOf(QByteArrayView file)
{
    return file.startsWith(Utf8Mark) ? Form::Utf8 : Form::Cp1252;
}

QByteArrayView records(QByteArrayView file)
{
    return formOf(file) == Form::Utf8 ? file.sliced(Utf8Mark.size()) : file;
}

QByteArray fileStart(Form form)
{
    return form == Form::Utf8 ? Utf8Mark.toByteArray() : QByteArray();
}

int fieldOctets(Form form, int characters)
{
    return form == Form::Utf8 ? MostOctetsPerCharacter * characters : characters;
}

QByteArray field(Form form, const QString &text, int characters)
{
    QByteArray bytes;
    if (form == Form::Cp1252) {
        bytes = Cp1252::fromUnicode(text);
        bytes.truncate(characters);
    } else {
        qsizetype cut = std::min<qsizetype>(text.size(), characters);
        // A character outside the 16-bit range is not cut in two.
        if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate())
            --cut;
        // Each 16-bit unit needs at most three octets and a surrogate pair four for its two units,
        // so the result fits the field.
        bytes = text.left(cut).toUtf8();
    }
    return bytes.leftJustified(fieldOctets(form, characters), ' ');
}

std::optional<QString> fieldText(Form form, QByteArrayView octets)
{
    if (form == Form::Cp1252)
        return Cp1252::toUnicode(octets.toByteArray());
    // A field that begins with the character of the mark keeps it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(octets);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace OwnText
