#pragma once
// The composer's text rules: a message counted the way the phone carries it,
// in septets of the GSM 7-bit default alphabet; the character limit of the
// message box and the counters under it; the text prepared for the encoder
// and its check against the alphabet. Pure functions of the text and the
// composer's options; the window (sms/composer/ui/frm_sms.h) reads its
// controls, calls them and shows the results.
//
// Texts here are the message box's content in its original form, with a
// carriage return and a line feed for every line break: a break is two
// characters and one septet (the CR counts nothing, the LF one).

#include <QString>
#include <QStringView>

namespace SmsComposer {

// The longest message of one part, the longest long message with EMS
// (the captions and tag of labChMax), and the parts of a long text sent
// as independent messages.
inline constexpr int ShortMaxChars = 160;
inline constexpr int LongEmsMaxChars = 760;
inline constexpr int PlainPartChars = 160;

// The message box's limit value for "no limit".
inline constexpr int NoLimit = 0;

// The effective length in septets: every character one, a CR none, "€",
// "\" and "~" two each.
int Lunghezza(QStringView text);

// The message options that the counts depend on.
struct MessageOptions
{
    int maxChars = ShortMaxChars;     // labChMax's caption (140 in the alternative send mode)
    int longMaxChars = LongEmsMaxChars; // labChMax's tag
    bool longOn = false;              // chkLong ticked
    bool emsOn = false;               // chkEMS ticked (it only counts with chkLong)
    // The line the composer appends to a message it sends, stores or
    // archives as one message (SmsSignature); empty where nothing is
    // appended (the alternative send mode hands the text over as it is).
    QString appended;
};

// Whether the composer sends the text as independent messages of 160
// (the long option without EMS, with some text): each part goes out as
// it is, without the appended line. Otherwise the text goes as one
// message, the appended line after it, cut into concatenated parts by the
// encoder when it is longer than one.
bool SendsIndependentParts(QStringView text, const MessageOptions &options);

// The septets of the appended line that count towards this text's limit
// and counters: none for independent parts.
int AppendedSeptets(QStringView text, const MessageOptions &options);

// The limit of the message box, in septets of the typed text: without the
// long option the caption's maximum, with long and EMS the tag's, each
// less the appended line, so that what the box holds and the line go out
// as the window says; long without EMS keeps `currentLimit` (no limit, as
// the option set it). A limit that would be zero or below allows no more
// typing: it is 1, never the "no limit" that a zero means.
int MessageLimit(QStringView text, const MessageOptions &options, int currentLimit);

// The counters under the message box, of what goes out: the typed text
// and the appended line, in the messages the phone is sent.
struct MessageCounts
{
    int used = 0;          // labChUsati and labChLong: septets sent
    int available = 0;     // labChDisp: maxChars - used (negative when over)
    int parts = 0;         // labSMSLong: messages that carry the text (0 for none)
    int lastPartLeft = 0;  // labChDispLong: septets left in the last of them
};
MessageCounts CountMessage(QStringView text, const MessageOptions &options);

// labPos: the septets of the first `cursor` characters.
int CursorPosition(QStringView text, int cursor);

// The text the focus rule leaves: without the long option, a text longer
// than its limit (MessageLimit) keeps its leading characters up to that
// many septets (a line break is not split, its CR goes too).
QString CutToLimit(const QString &text, const MessageOptions &options);

// TestoSMS: the text for the encoder. Every LF dropped (a line break goes out
// as one CR), then "€" -> "€e", "\" -> "€/", "~" -> "€=".
QString TestoSMS(const QString &text);

// TestoValido: the 1-based position of the first character of a prepared
// text that a message cannot carry, 0 when it can carry all of them. A
// character can be carried when GsmAlphabet holds it at one of the codes 0
// to 127, except the two that the table shows only for phonebook names:
// "Þ" (code 18, the phone shows Φ) and "¨" (code 96, the phone shows ¿).
int TestoValido(QStringView prepared);

// The position in the original text of the character at `preparedPos` of
// its prepared text (both 1-based): the inverse walk of TestoSMS. A position
// inside an escape pair gives the escaped character; 0 for a position
// outside the prepared text.
int OriginalPosition(QStringView text, int preparedPos);

} // namespace SmsComposer
