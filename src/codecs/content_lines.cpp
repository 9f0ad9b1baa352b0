#include "codecs/content_lines.h"

#include "codecs/conversions.h"
#include "platform/cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace ContentLines {

Escapes escapesOfVersion(const QString &version)
{
    const QString v = version.trimmed();
    return v.isEmpty() || v == u"2.1" || v == u"1.0" ? Escapes::Separator : Escapes::Full;
}

QStringList Line::types() const
{
    QStringList found;
    for (const auto &[key, value] : params) {
        if (key != u"TYPE")
            continue;
        for (const QString &part : value.split(u',', Qt::SkipEmptyParts))
            found.append(part.trimmed().toUpper());
    }
    return found;
}

QString Line::param(const QString &name) const
{
    const QString wanted = name.toUpper();
    for (const auto &[key, value] : params)
        if (key == wanted)
            return value;
    return QString();
}

Unfolder::Unfolder(const QStringList &passedOver) : Unfolder(Holding{passedOver, {}, 0, 0}) {}

Unfolder::Unfolder(const Holding &holding) : holding_(holding) {}

void Unfolder::followHead()
{
    seen_ = std::min(seen_, current_.size());
    if (colon_ >= 0)
        return;
    const QLatin1String marker("QUOTED-PRINTABLE");
    // A name cut by a line's join is found where it ends.
    const qsizetype from = std::max<qsizetype>(0, seen_ - (marker.size() - 1));
    colon_ = current_.indexOf(u':', seen_);
    const qsizetype end = colon_ < 0 ? current_.size() : colon_;
    quotedPrintable_ = quotedPrintable_ || QStringView(current_).mid(from, end - from).contains(marker, Qt::CaseInsensitive);
    seen_ = current_.size();
    if (colon_ < 0)
        return;
    // The property of the head: its name, without group and parameters.
    QString property = current_.left(colon_).section(u';', 0, 0).trimmed().toUpper();
    property = property.mid(property.lastIndexOf(u'.') + 1);
    whole_ = holding_.partLimit <= 0 || holding_.whole.contains(property);
    if (!holding_.passedOver.contains(property))
        return;
    passingOver_ = property;
    passOverFrom(colon_ + 1, Passing::Counted);
}

void Unfolder::bound()
{
    if (passing_ != Passing::No)
        return;
    if (colon_ < 0) {
        // A head that does not end: its name alone stays, with no value,
        // too long for a property held whole.
        if (holding_.wholeLimit > 0 && current_.size() > holding_.wholeLimit) {
            const QString name = current_.section(u';', 0, 0).left(holding_.wholeLimit - 1);
            QString property = name.trimmed().toUpper();
            property = property.mid(property.lastIndexOf(u'.') + 1);
            overLong_ = holding_.partLimit <= 0 || holding_.whole.contains(property);
            current_ = name + u':';
            colon_ = current_.size() - 1;
            seen_ = current_.size();
            passing_ = Passing::Rest;
            lastPassed_ = QChar();
        }
        return;
    }
    if (whole_) {
        if (holding_.wholeLimit > 0 && current_.size() > holding_.wholeLimit) {
            overLong_ = true;
            passOverFrom(colon_ + 1, Passing::Rest);
        }
    } else if (current_.size() - (colon_ + 1) > holding_.partLimit) {
        passOverFrom(colon_ + 1 + holding_.partLimit, Passing::Rest);
    }
}

void Unfolder::passOverFrom(qsizetype from, Passing passing)
{
    passing_ = passing;
    if (passing == Passing::Counted)
        countPassedOver(current_.size() > from);
    lastPassed_ = current_.size() > from ? current_.back() : QChar();
    current_.truncate(from);
}

void Unfolder::countPassedOver(bool anything)
{
    if (anything && !counted_) {
        ++passedOverCounts_[passingOver_];
        counted_ = true;
    }
}

void Unfolder::append(QStringView piece)
{
    if (passing_ != Passing::No) {
        if (passing_ == Passing::Counted)
            countPassedOver(!piece.isEmpty());
        if (!piece.isEmpty())
            lastPassed_ = piece.back();
        return;
    }
    current_ += piece;
    followHead();
    bound();
}

void Unfolder::completeLine()
{
    if (haveCurrent_ && !current_.isEmpty()) {
        done_.append(std::exchange(current_, QString()));
        doneOverLong_.append(overLong_);
    }
    current_.clear();
    haveCurrent_ = false;
}

void Unfolder::startLine(QStringView piece)
{
    if (softBreak_ && haveCurrent_) {
        // The "=" that ends a value passed over is not held.
        if (passing_ == Passing::No)
            current_.chop(1);
        lastPassed_ = QChar();
        followHead();
        append(piece);
        return;
    }
    if ((piece.startsWith(u' ') || piece.startsWith(u'\t')) && haveCurrent_) {
        lastPassed_ = QChar();
        append(dropsFoldingBlank_ ? piece.mid(1) : piece);
        return;
    }
    completeLine();
    haveCurrent_ = true;
    inFirstPhysical_ = true;
    colon_ = -1;
    seen_ = 0;
    quotedPrintable_ = false;
    whole_ = false;
    passing_ = Passing::No;
    passingOver_.clear();
    counted_ = false;
    overLong_ = false;
    lastPassed_ = QChar();
    append(piece);
}

void Unfolder::feed(QStringView piece, bool endsLine)
{
    if (atLineStart_)
        startLine(piece);
    else
        append(piece);
    atLineStart_ = endsLine;
    if (!endsLine)
        return;
    if (inFirstPhysical_) {
        inFirstPhysical_ = false;
        // A new card or calendar: its own VERSION line decides.
        if (current_.startsWith(u"BEGIN:", Qt::CaseInsensitive)) {
            const QStringView kind = QStringView(current_).mid(6).trimmed();
            if (kind.compare(u"VCARD", Qt::CaseInsensitive) == 0 || kind.compare(u"VCALENDAR", Qt::CaseInsensitive) == 0)
                dropsFoldingBlank_ = false;
        } else if (current_.startsWith(u"VERSION:", Qt::CaseInsensitive)) {
            dropsFoldingBlank_ = current_.mid(8).trimmed().isEmpty() || escapesOfVersion(current_.mid(8)) == Escapes::Full;
        }
    }
    // A quoted-printable value goes on after a "=" at the end of the line,
    // held or passed over.
    softBreak_ = quotedPrintable_ && (passing_ == Passing::No ? current_.endsWith(u'=') : lastPassed_ == u'=');
}

void Unfolder::finish()
{
    completeLine();
    atLineStart_ = true;
    softBreak_ = false;
}

QStringList Unfolder::take(QList<bool> *overLong)
{
    if (overLong)
        *overLong = doneOverLong_;
    doneOverLong_.clear();
    return std::exchange(done_, {});
}

namespace {

// Feeds `unfolder` the physical lines of a text, at most `maxPhysicalLines`
// of them when that is above 0; `take` after each. Physical lines end at
// CR LF, LF or CR; a text that ends with a line end has an empty line after
// it, which changes nothing.
template <class Take>
void unfoldText(const QString &text, int maxPhysicalLines, Unfolder &unfolder, Take take)
{
    int taken = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text.at(i) != u'\r' && text.at(i) != u'\n')
            continue;
        if (maxPhysicalLines > 0 && ++taken > maxPhysicalLines)
            break;
        unfolder.feed(QStringView(text).mid(start, i - start));
        take();
        if (i + 1 < n && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    unfolder.finish();
    take();
}

} // namespace

QStringList unfold(const QString &text, int maxPhysicalLines)
{
    Unfolder unfolder;
    unfoldText(text, maxPhysicalLines, unfolder, [] {});
    return unfolder.take();
}

bool isQuotedPrintable(QStringView line)
{
    qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        colon = line.size();
    return line.left(colon).contains(u"QUOTED-PRINTABLE", Qt::CaseInsensitive);
}

QByteArray quotedPrintableOctets(QStringView value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'=' || i + 1 >= value.size()) {
            out += char(Cp1252::fromUnicode(c));
            continue;
        }
        if (value[i + 1] == u'\r' || value[i + 1] == u'\n') {
            i += value[i + 1] == u'\r' && i + 2 < value.size() && value[i + 2] == u'\n' ? 2 : 1;
            continue;
        }
        bool ok = false;
        const int octet = i + 2 < value.size() ? value.mid(i + 1, 2).toInt(&ok, 16) : -1;
        if (!ok) {
            out += '=';
            continue;
        }
        out += char(octet);
        i += 2;
    }
    return out;
}

QString decodeQuotedPrintable(QStringView value, bool utf8)
{
    if (utf8)
        return ModuloConv::DecodificaQP(value, 1);
    return Cp1252::toUnicode(quotedPrintableOctets(value));
}

namespace {

bool namesUtf8(const QString &charset)
{
    return charset.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || charset.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

// The names under which writers mean the Windows code page: its own, and
// Latin-1 and ASCII, which desktop programs write for it (as the web reads
// them too).
bool namesCp1252(const QString &charset)
{
    static const QStringList names{QStringLiteral("WINDOWS-1252"), QStringLiteral("CP1252"),
                                   QStringLiteral("ISO-8859-1"),   QStringLiteral("ISO_8859-1"),
                                   QStringLiteral("ISO8859-1"),    QStringLiteral("LATIN1"),
                                   QStringLiteral("US-ASCII"),     QStringLiteral("ASCII")};
    return names.contains(charset.toUpper());
}

// Values that are pictures, sounds or keys keep their base64 form.
bool isBinaryProperty(const QString &name)
{
    static const QStringList names{QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
                                   QStringLiteral("KEY"), QStringLiteral("ATTACH")};
    return names.contains(name);
}

// A character-set name as writers give it; longer ones are no names.
constexpr qsizetype MaxCharsetName = 40;

} // namespace

QString textOfOctets(const QByteArray &octets, const QString &charset, QString *undecoded)
{
    if (charset.isEmpty())
        return Cp1252::utf8OrCp1252(octets);
    if (namesCp1252(charset))
        return Cp1252::toUnicode(octets);
    const QByteArray name = charset.toLatin1();
    QStringDecoder decoder = namesUtf8(charset) ? QStringDecoder(QStringDecoder::Utf8)
                             : charset.size() <= MaxCharsetName ? QStringDecoder(name.constData())
                                                                : QStringDecoder();
    if (!decoder.isValid()) {
        if (undecoded)
            *undecoded = charset;
        return Cp1252::toUnicode(octets);
    }
    const QString text = decoder.decode(octets);
    if (decoder.hasError() && undecoded)
        *undecoded = charset;
    return text;
}

namespace {

// The position of the first `wanted` outside double quotes from `from`; -1 when none.
qsizetype findUnquoted(const QString &text, QChar wanted, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == wanted && !quoted)
            return i;
    }
    return -1;
}

} // namespace

std::optional<Line> parse(const QString &line)
{
    const qsizetype colon = findUnquoted(line, u':');
    if (colon <= 0)
        return std::nullopt;
    const QString head = line.left(colon);
    Line result;
    result.value = line.mid(colon + 1);
    QStringList parts;
    qsizetype start = 0;
    for (;;) {
        const qsizetype semi = findUnquoted(head, u';', start);
        parts.append(head.mid(start, semi < 0 ? -1 : semi - start));
        if (semi < 0)
            break;
        start = semi + 1;
    }
    QString name = parts.takeFirst().trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0) {
        result.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    if (name.isEmpty())
        return std::nullopt;
    result.name = name.toUpper();
    QString encoding;  // upper case; empty for none
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0) {
            const QString bare = part.trimmed();
            if (bare.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0 || bare.compare(u"BASE64", Qt::CaseInsensitive) == 0)
                encoding = bare.toUpper();
            result.params.append({QStringLiteral("TYPE"), bare});
            continue;
        }
        QString value = part.mid(eq + 1).trimmed();
        value.remove(u'"');
        const QString key = part.left(eq).trimmed().toUpper();
        if (key == u"ENCODING")
            encoding = value.toUpper();
        result.params.append({key, value});
    }
    const QString charset = result.param(QStringLiteral("CHARSET"));
    if (encoding == u"QUOTED-PRINTABLE") {
        // As ever for UTF-8 and a value without CHARSET; by its declared
        // character set otherwise.
        if (charset.isEmpty() || namesUtf8(charset))
            result.value = decodeQuotedPrintable(result.value, true);
        else
            result.value = textOfOctets(quotedPrintableOctets(result.value), charset, &result.undecoded);
    } else if ((encoding == u"BASE64" || encoding == u"B") && !isBinaryProperty(result.name)) {
        QString digits = result.value;
        digits.remove(QRegularExpression(QStringLiteral("\\s")));
        const QByteArray::FromBase64Result octets =
            QByteArray::fromBase64Encoding(digits.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (octets)
            result.value = textOfOctets(*octets, charset, &result.undecoded);
        else
            result.undecoded = QStringLiteral("BASE64");
    } else if (!charset.isEmpty() && !namesUtf8(charset) && !namesCp1252(charset) && Cp1252::canEncode(result.value)) {
        // A value in another 8-bit character set, which the file's reading
        // took as Windows-1252 (one character per octet): its octets again,
        // read by the set it names.
        result.value = textOfOctets(Cp1252::fromUnicode(result.value), charset, &result.undecoded);
    }
    return result;
}

// The parts of the object reader, named (not file-local) since the
// reader's own state holds them.
namespace ObjectReading {

// parseAll's escapes, line by line: a card's (or calendar's) lines take
// its escapes once it has ended: those of its last VERSION line, else those
// of a card without VERSION. They are known once the card has ended (or the
// text), so its lines take them then, each line once however many VERSION
// lines the card holds. Lines outside a card have the escapes of a card
// without VERSION. The lines are added to one list, in which those before
// released() have their escapes.
class EscapeStamper
{
public:
    void add(Line line, QList<Line> &lines)
    {
        line.escapes = Unversioned;
        if (line.name == u"BEGIN" && depth_++ == 0) {
            start_ = lines.size();
            escapes_ = Unversioned;
        }
        if (line.name == u"VERSION" && depth_ > 0)
            escapes_ = escapesOfVersion(line.value);
        const bool ends = line.name == u"END" && depth_ > 0 && --depth_ == 0;
        lines.append(std::move(line));
        if (ends)
            stamp(lines);
        else if (depth_ == 0)
            start_ = lines.size();
    }
    void finish(QList<Line> &lines)
    {
        if (depth_ > 0)
            stamp(lines);
        depth_ = 0;
    }
    qsizetype released() const { return start_; }
    // The list was emptied of the lines released.
    void restart() { start_ = 0; }

private:
    void stamp(QList<Line> &lines)
    {
        for (qsizetype i = start_; i < lines.size(); ++i)
            lines[i].escapes = escapes_;
        start_ = lines.size();
    }

    const Escapes Unversioned = escapesOfVersion(QString());
    qsizetype start_ = 0;
    int depth_ = 0;
    Escapes escapes_ = Unversioned;
};

// objectsOf, line by line.
class ObjectGrouper
{
public:
    explicit ObjectGrouper(const QString &kind) : kind_(kind) {}

    // A line (copied, or moved when it is given to keep).
    template <class L>
    void add(L &&line, QList<Object> &out)
    {
        if (is(line, u"BEGIN") && depth_++ == 0) {
            current_ = Object{};
            any_ = true;
            loose_ = Object{};
        }
        if (depth_ == 0) {
            // Lines outside the objects count only while none has begun.
            if (!any_) {
                loose_.ended = loose_.ended || is(line, u"END");
                loose_.lines.append(std::forward<L>(line));
            }
            return;
        }
        const bool ends = is(line, u"END") && --depth_ == 0;
        current_.lines.append(std::forward<L>(line));
        if (ends) {
            current_.ended = true;
            out.append(std::exchange(current_, Object{}));
        }
    }
    void finish(QList<Object> &out)
    {
        if (depth_ > 0)
            out.append(std::exchange(current_, Object{}));
        else if (!any_ && !loose_.lines.isEmpty())
            out.append(std::exchange(loose_, Object{}));
        depth_ = 0;
    }

private:
    bool is(const Line &line, QStringView name) const
    {
        return line.name == name && line.value.trimmed().compare(kind_, Qt::CaseInsensitive) == 0;
    }

    QString kind_;
    int depth_ = 0;
    bool any_ = false;
    Object current_;
    Object loose_;
};

} // namespace ObjectReading

QList<Line> parseAll(const QString &text)
{
    QList<Line> lines;
    ObjectReading::EscapeStamper stamper;
    Unfolder unfolder;
    // Each line parsed as soon as it is unfolded.
    unfoldText(text, 0, unfolder, [&] {
        for (const QString &raw : unfolder.take())
            if (std::optional<Line> line = parse(raw))
                stamper.add(std::move(*line), lines);
    });
    stamper.finish(lines);
    return lines;
}

QList<Object> objectsOf(const QList<Line> &lines, const QString &kind)
{
    QList<Object> objects;
    ObjectReading::ObjectGrouper grouper(kind);
    for (const Line &line : lines)
        grouper.add(line, objects);
    grouper.finish(objects);
    return objects;
}

struct ObjectReader::State
{
    explicit State(const QString &kind) : grouper(kind) {}
    ObjectReading::EscapeStamper stamper;
    ObjectReading::ObjectGrouper grouper;
    QList<Line> lines;
    qsizetype grouped = 0;
    QList<Object> done;

    // The lines that have their escapes into objects.
    void group()
    {
        // The lines are not needed once grouped.
        for (; grouped < stamper.released(); ++grouped)
            grouper.add(std::move(lines[grouped]), done);
        if (grouped == lines.size()) {
            lines.clear();
            grouped = 0;
            stamper.restart();
        }
    }
};

ObjectReader::ObjectReader(const QString &kind) : state_(std::make_unique<State>(kind)) {}

ObjectReader::~ObjectReader() = default;

void ObjectReader::add(Line line)
{
    state_->stamper.add(std::move(line), state_->lines);
    state_->group();
}

void ObjectReader::finish()
{
    state_->stamper.finish(state_->lines);
    state_->group();
    state_->grouper.finish(state_->done);
}

QList<Object> ObjectReader::take()
{
    return std::exchange(state_->done, {});
}

QList<Object> objectsOfText(const QString &text, const QString &kind)
{
    ObjectReader reader(kind);
    Unfolder unfolder;
    unfoldText(text, 0, unfolder, [&] {
        for (const QString &raw : unfolder.take())
            if (std::optional<Line> line = parse(raw))
                reader.add(std::move(*line));
    });
    reader.finish();
    return reader.take();
}

namespace {

// A line's parameters that say more than how its value is written, upper
// case, in order.
QStringList meaningfulParams(const Line &line)
{
    QStringList params;
    for (const auto &[name, value] : line.params) {
        const QString upper = value.toUpper();
        if (name == u"ENCODING" || name == u"CHARSET" || (name == u"TYPE" && upper == u"QUOTED-PRINTABLE"))
            continue;
        params << name + u'=' + upper;
    }
    params.sort();
    return params;
}

} // namespace

bool sameContent(const QString &a, const QString &b)
{
    const QList<Line> x = parseAll(a);
    const QList<Line> y = parseAll(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i).name != y.at(i).name || x.at(i).value != y.at(i).value
            || meaningfulParams(x.at(i)) != meaningfulParams(y.at(i)))
            return false;
    }
    return true;
}

QString escapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            if (i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeText(const QString &value, Escapes escapes)
{
    if (escapes == Escapes::Separator)
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        if (next == u'n' || next == u'N')
            out += u'\n';
        else
            out += next;
    }
    return out;
}

QString escapePart(const QString &part, Escapes escapes)
{
    if (escapes == Escapes::Full)
        return escapeText(part);
    QString out = part;
    return out.replace(u';', QStringLiteral("\\;"));
}

QString unescapePart(const QString &part, Escapes escapes)
{
    if (escapes == Escapes::Full)
        return unescapeText(part);
    QString out = part;
    return out.replace(QStringLiteral("\\;"), QStringLiteral(";"));
}

QStringList splitValue(const QString &value, QChar separator, Escapes escapes)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A 2.1 card escapes ";" alone: any other backslash is text.
        const bool escape = c == u'\\' && i + 1 < value.size() && (escapes == Escapes::Full || value.at(i + 1) == u';');
        if (escape) {
            current += c;
            current += value.at(++i);
        } else if (c == separator) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current);
    for (QString &part : parts)
        part = unescapePart(part, escapes);
    return parts;
}

QString textOf(const Line &line)
{
    return unescapeText(line.value, line.escapes);
}

QStringList partsOf(const Line &line, QChar separator)
{
    return splitValue(line.value, separator, line.escapes);
}

QString joinedParts(const Line &line, QChar separator)
{
    QStringList parts = partsOf(line, separator);
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(separator);
}

QString oneLine(const QString &value)
{
    QString v = value;
    // One blank for each line break, CR LF being one.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

QString line(const QString &text)
{
    return oneLine(text) + QStringLiteral("\r\n");
}

QString utf8Property(const QString &name, const QString &value)
{
    return name + QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:") + ModuloConv::CodificaQP(value, 1);
}

QString codePageProperty(const QString &name, const QString &value)
{
    const QString v = oneLine(value);
    return Cp1252::canEncode(v) ? name + u':' + v : utf8Property(name, v);
}

QString charactersInUtf8(const QString &text)
{
    QString values;
    for (const Line &line : parseAll(text))
        if (line.param(QStringLiteral("CHARSET")).compare(u"UTF-8", Qt::CaseInsensitive) == 0)
            values += line.value;
    return Cp1252::lacking(values);
}

QString fold(const QString &text)
{
    constexpr int MaxOctets = 75;
    const QString unbroken = oneLine(text);
    QString out;
    int octets = 0;
    for (qsizetype i = 0; i < unbroken.size(); ++i) {
        // A surrogate pair is one character of four octets.
        const bool pair = unbroken.at(i).isHighSurrogate() && i + 1 < unbroken.size();
        const QString c = pair ? unbroken.mid(i, 2) : QString(unbroken.at(i));
        const int size = int(c.toUtf8().size());
        if (octets + size > MaxOctets) {
            out += QStringLiteral("\r\n ");
            octets = 1;
        }
        out += c;
        octets += size;
        if (pair)
            ++i;
    }
    return out + QStringLiteral("\r\n");
}

} // namespace ContentLines
