#pragma once
// Dates and times as people and other programs write them, read into a
// message's service-centre stamp ("yymmddhhmmss" and the zone "00"). The
// forms are tried in their order, each in its locale. A form made only of
// numbers and the characters between them is tried only on a text that
// has those same characters between its numbers (the parser takes no
// other), so a text costs one parse, not one for every form before its own;
// a form with names of days or months or an AM/PM mark only on a text with
// letters.
//
// The time is one of a time zone the caller looks up once (for a whole
// import): a time the zone skips (the hour the clocks go forward) reads as
// no date, as the system's local time reads it. A form with its date before
// its time and something between them reads each part on its own and
// converts in that zone, without the system's local time: Qt's reading of a
// whole date and time looks the local time up (the zone file's status,
// each time) for every part of the form.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

class DateForms
{
public:
    DateForms(const QLocale &locale, const QStringList &forms);

    // The stamp of `text` (blanks around it ignored) in the first form that
    // reads it, as a time of `zone` (the system's local time where the zone
    // is not valid); empty when none does.
    QString stampOf(const QString &text, const QTimeZone &zone) const;

private:
    struct Form
    {
        QString format;
        bool numeric = false;      // only numbers and what lies between them
        QString between;           // for a numeric form: what lies between its numbers
        bool needsLetters = false; // names of days or months, or AM/PM
        // A numeric form read in two parts: its date part, and its time part
        // after `joint` (empty for a form of a date alone), which follows the
        // `jointAfter` characters between the date's numbers.
        bool parts = false;
        QString dateFormat;
        QString joint;
        qsizetype jointAfter = 0;
        QString timeFormat;
    };

    QLocale locale;
    QList<Form> forms;
};
