#pragma once
// A birthday as another program writes it, read into the date a contact
// keeps ("yyyy-mm-dd"), or told as what it is when it is none: every import
// (CSV, vCard, LDIF, the desktop contacts) reads and tells birthdays here.
//
// Forms read: "1980-04-15" and "19800415" (either with a time after it),
// "1980/04/15", "--04-15" and "--0415" (a day without its year), and the
// day, the month and the year in either order: "15.04.1980" (a dotted date
// is day first), "4/15/1980", "15/04/1980", "15-04-1980", "15041980". Where
// only the file can tell which of day and month comes first ("04/05/1980"),
// the caller gives the order it decided for the whole file.
//
// A birthday lies in the past and within a person's life: a date after
// today, or more than LongestLife years ago, is no birthday (NotInALife).
// Eight digits that are a date only so ("22012345": 22/01/2345) are
// therefore none; of eight digits that read as a date both year first and
// year last, the reading within a life is taken.

#include <QString>

namespace CardFields {

enum class DayMonthOrder { Unknown, DayFirst, MonthFirst };

// The most years a birthday lies before today.
constexpr int LongestLife = 130;

struct WrittenBirthday {
    enum class Kind {
        None,          // empty, or a program's "no date" ("0/0/00", "0.0.00")
        Date,          // `date` holds it
        Yearless,      // a day of the year without its year ("--06-21")
        NoSuchDay,     // "2/30/1980", "31/04/1990", "1980-02-30"
        NotInALife,    // a day after today, or longer ago than a life lasts ("22/01/2345", "1/1/4501")
        TwoDigitYear,  // "4/15/80": of which century is not written
        EitherOrder,   // "04/05/1980" in a file whose order is not known
        NoDate,        // nothing of a date ("soon")
    };
    Kind kind = Kind::None;
    QString date;  // "yyyy-mm-dd" for a Date
};

// `written` read as a date, with `order` for the dates that can be read
// either way. `omittedYear`: the stand-in year of a date without its year
// (Apple's X-APPLE-OMIT-YEAR).
WrittenBirthday readBirthday(const QString &written, DayMonthOrder order = DayMonthOrder::Unknown,
                             const QString &omittedYear = QString());

// A birthday as a file writes it and as it was read.
struct ReadBirthday {
    QString written;  // as told to the user; empty for none
    WrittenBirthday read;
};

// A birthday written as its year, its month and its day apart
// (Thunderbird's "birthyear", "birthmonth" and "birthday", in its LDIF and
// its CSV export), `written` as "1980-04-15", "80-04-15", "--04-15" (no
// year), "1980" (no day and month). Read as a date when its year has four
// digits; as a TwoDigitYear when it has two, as Yearless when it has none
// (each only when that day of that month exists, else NoSuchDay); a year
// without day and month, or a part that is no number of its size, as
// NoDate.
ReadBirthday readBirthdayParts(const QString &year, const QString &month, const QString &day);

// The only order of day and month in which `written` is a date that exists
// ("25/12/1975" day first, "12/25/1975" month first); Unknown for a date
// that either order reads, or neither, and for every form whose order is
// fixed (ISO, "20100315" among them, which readBirthday reads year first;
// dotted).
DayMonthOrder onlyOrderOf(const QString &written);

// The order of day and month of a whole file's dates, decided as its dates
// are seen one by one: the one order they allow when those that decide
// agree ("13/05/1981" says day first for "04/05/1980" beside it); when none
// decides, `otherwise` (the titles' language's); Unknown when they disagree.
class OrderOfDates
{
public:
    void see(const QString &written);
    DayMonthOrder order(DayMonthOrder otherwise = DayMonthOrder::Unknown) const;

private:
    bool dayFirst_ = false;
    bool monthFirst_ = false;
};

// Why the birthday `written` of `contact`, read as `read`, was not taken,
// for the user: a date without its year, no such day, a two-digit year, no
// date at all, or, for a date that can be read either way, that the file
// `file` does not tell which of its day and month comes first. Empty for a
// Date and for None.
QString birthdayNotTaken(const QString &contact, const QString &written, const WrittenBirthday &read,
                         const QString &file = QString());
// The same for a birthday a reader did not take (a vCard's BDAY, an LDIF
// record's), read here on its own, in the file `file`; one that reads as a
// date was written with a stand-in year (Apple's X-APPLE-OMIT-YEAR) and is
// told as one without its year.
QString birthdayNotTaken(const QString &contact, const QString &written, const QString &file = QString());

// A birthday a contact holds (its Compleanno), to be written as it is held:
// a Date for every day of the calendar written year first, as the program
// and the phones keep it ("1890-03-03", "23450122", either with a time
// after it), whatever its year, since which days are birthdays is decided
// where a text is read from a file (readBirthday), never where a held one
// is written or kept; None for none ("", "0000-00-00"); any other text as
// readBirthday reads it, a kind other than Date and None telling that it
// is no date ("1980-02-30", "soon").
WrittenBirthday readHeldBirthday(const QString &held);

} // namespace CardFields
