#include "phonebook/phonebook_writer.h"

#include "codecs/gsm_names.h"
#include "codecs/hex_codec.h"
#include "link/at_engine.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <algorithm>
#include <optional>

namespace {

bool isDigitOrLetterCode(int g)
{
    return (g >= 48 && g <= 57) || (g >= 65 && g <= 90) || (g >= 97 && g <= 122);
}

// The character as the phone holds it: the program's mark of caller group
// 3 ("¨") is the phone's GSM code 96 ("¿").
QChar onPhone(QChar c)
{
    return c == QChar(ProgramGroup3Mark) ? QChar(PhoneGroup3Mark) : c;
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
    constexpr int NoGsmCode = 129;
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
        } else {
            const GsmNames::Codes codes = GsmNames::codesOf(onPhone(c));
            if (codes.count == 0)
                out.append(u'\\' + ByteToHex2(quint8(NoGsmCode)));
            for (int i = 0; i < codes.count; ++i) {
                const int g = codes.code[size_t(i)];
                if (isDigitOrLetterCode(g))
                    out.append(GsmNames::charOf(g));
                else
                    out.append(u'\\' + ByteToHex2(quint8(g)));
            }
        }
    }
    out.append(u'"');
    return out;
}

bool PhonebookNameNeedsUcs2(const QString &name)
{
    return !std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QChar(8) || GsmNames::codesOf(onPhone(c)).count > 0; });
}

QString PhonebookNameArgument(const QString &name)
{
    if (!PhonebookNameNeedsUcs2(name))
        return EscapePhonebookText(name);
    QString held = name;
    std::transform(held.begin(), held.end(), held.begin(), onPhone);
    return u'"' + TextToUcs2Hex(held) + u'"';
}

QString PhonebookWriteCommand(const QString &location, const QString &name, const QString &number, bool ucs2)
{
    return QStringLiteral("AT+CPBW=%1,%2,%3,%4")
        .arg(location, EscapePhonebookText(number), number.startsWith(u'+') ? QStringLiteral("145") : QStringLiteral("129"),
             ucs2 ? PhonebookNameArgument(name) : EscapePhonebookText(name));
}

bool SendPhonebookWrite(const QString &location, const QString &name, const QString &number, int timeoutSeconds)
{
    // A name in the GSM alphabet needs the phone back in GSM from an
    // operation that stopped under UCS2.
    if (!PhoneCharset::RestoreIfPending())
        return false;
    std::optional<PhoneCharset::Ucs2Scope> charset;
    if (PhonebookNameNeedsUcs2(name)) {
        charset.emplace();
        // Unanswered, the name's character set is unknown: nothing is written.
        if (OperationStop::Stopped())
            return false;
    }
    const QString command = PhonebookWriteCommand(location, name, number, charset && charset->active());
    return StatusReplies::IsBareOk(SendAT(command, timeoutSeconds, true));
}

bool WritePhonebookEntry(int memory, const QString &location, const QString &name, const QString &number, bool showWait, bool send)
{
    if (memory < 0 || memory >= PbMemoryCount || !isLocationText(location) || (send && AtEngine::Busy()))
        return false;
    if (showWait)
        ShowWait(DefaultWaitMessage, true);

    bool done = !send || SelectPhonebookStorage(PhonebookStorageCode(memory));
    const bool deleting = name.isEmpty() && number.isEmpty();
    if (done && send) {
        done = deleting ? StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CPBW=") + location, Modulo1::CommandTimeout, true))
                        : SendPhonebookWrite(location, name, number, Modulo1::CommandTimeout);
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
