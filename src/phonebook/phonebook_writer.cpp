#include "phonebook/phonebook_writer.h"

#include "codecs/gsm_codec.h"
#include "codecs/hex_codec.h"
#include "link/at_engine.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

constexpr int GsmNotFound = 129;
constexpr int GsmNulEntry = 128;

// The GSM code of a character as the escaper looks it up: its first entry
// in GsmAlphabet 0 to 128, 129 when it has none.
int gsmCodeOf(QChar c)
{
    const int code = Modulo1::GsmAlphabetIndex(c);
    if (code >= 0)
        return code;
    return c == Modulo1::GsmAlphabet[GsmNulEntry] ? GsmNulEntry : GsmNotFound;
}

bool isDigitOrLetterCode(int g)
{
    return (g >= 48 && g <= 57) || (g >= 65 && g <= 90) || (g >= 97 && g <= 122);
}

// A location text the command may carry: digits, with blanks around them.
bool isLocationText(const QString &location)
{
    const QString digits = vb::Trim(location);
    return !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

namespace Modulo1 {

QString EscapePhonebookText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (QChar c : text) {
        if (c == QChar(8)) {
            out.append(QLatin1String("\\08"));
        } else if (c == u' ' || c == u'!' || c == u'#' || c == u'*' || c == u'+') {
            out.append(c);
        } else if (c == u'"') {
            out.append(QLatin1String("\\22"));
        } else if (c == u'\\') {
            out.append(QLatin1String("\\5C"));
        } else {
            const int g = gsmCodeOf(c);
            if (isDigitOrLetterCode(g))
                out.append(c);
            else
                out.append(u'\\' + ByteToHex2(quint8(g)));
        }
    }
    out.append(u'"');
    return out;
}

bool PhonebookNameNeedsUcs2(const QString &name)
{
    return !std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QChar(8) || c == u'\\' || gsmCodeOf(c) != GsmNotFound; });
}

QString PhonebookNameArgument(const QString &name)
{
    if (!PhonebookNameNeedsUcs2(name))
        return EscapePhonebookText(name);
    return u'"' + TextToUcs2Hex(name) + u'"';
}

bool PhoneOffersUcs2()
{
    const QString reply = SendAT(QStringLiteral("AT+CSCS=?"), Modulo1::CommandTimeout, true);
    return LastAtReply().outcome == AtOutcome::Ok && reply.toUpper().contains(QLatin1String("\"UCS2\""));
}

bool WritePhonebookEntry(int memory, const QString &location, const QString &name, const QString &number, bool showWait, bool send)
{
    if (memory < 0 || memory >= PbMemoryCount || !isLocationText(location) || (send && AtEngine::Busy()))
        return false;
    if (showWait)
        ShowWait(DefaultWaitMessage, false);

    bool done = !send || SelectPhonebookStorage(PhonebookStorageCode(memory));
    const bool deleting = name.isEmpty() && number.isEmpty();
    if (done && send) {
        // A name the GSM alphabet cannot hold goes out in UCS-2, with the
        // phone's character set switched to "UCS2" around the write (names
        // in hex, numbers as they are) and back to "GSM" after it. A phone
        // without UCS-2 gets the escaped form.
        const bool ucs2 = !deleting && PhonebookNameNeedsUcs2(name) && PhoneOffersUcs2()
            && StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CSCS=\"UCS2\""), Modulo1::CommandTimeout, true));
        const QString nameArgument = ucs2 ? PhonebookNameArgument(name) : EscapePhonebookText(name);
        const QString command = deleting
            ? QStringLiteral("AT+CPBW=") + location
            : QStringLiteral("AT+CPBW=%1,%2,%3,%4").arg(location, EscapePhonebookText(number),
                                                      number.startsWith(u'+') ? QStringLiteral("145") : QStringLiteral("129"),
                                                      nameArgument);
        done = StatusReplies::IsBareOk(SendAT(command, Modulo1::CommandTimeout, true));
        if (ucs2)
            SendAT(QStringLiteral("AT+CSCS=\"GSM\""), Modulo1::CommandTimeout, true);
    }

    const int slot = int(vb::Val(location));
    if (done && slot >= 1 && slot <= PbMaxLocations) {
        PhonebookEntry &entry = Phonebooks[memory][slot];
        if (deleting) {
            entry = PhonebookEntry{};
        } else {
            entry.Nome = name;
            entry.Numero = number;
            entry.Pos = location;
            PhonebookEntryGroup(memory, slot);
        }
    }

    if (showWait)
        HideWait();
    if (send)
        WritePbReadAllCopy();
    return done;
}

} // namespace Modulo1
