#pragma once
// Dates and times as people and other programs write them, read into a
// message's service-centre stamp ("yymmddhhmmss" and the zone "00"). The
// forms are tried in their order, each in its locale. A form made only of
// numbers and the characters between them is tried only on a text that
// has those same characters between its numbers (the parser takes no
// other), so a text costs one parse, not one for every form before its own.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class DateForms
{
public:
    DateForms(const QLocale &locale, const QStringList &forms);

    // The stamp of `text` (blanks around it ignored) in the first form that
    // reads it; empty when none does.
    QString stampOf(const QString &text) const;

private:
    struct Form
    {
        QString format;
        bool numeric = false; // only numbers and what lies between them
        QString between;      // for a numeric form: what lies between its numbers
    };

    QLocale locale;
    QList<Form> forms;
};
