#pragma once
// The one reader of comma-separated files (RFC 4180), for the program's own
// CSV files and for those of spreadsheets and other address books.
//
// The separator is a parameter (the formats use "," or ";"; a set of
// several characters splits at any of them). A field that begins with a
// double quote runs to the matching closing one: separators and line
// breaks inside it are its own, and two double quotes in it stand for one.
// A double quote inside a field that did not begin with one is an ordinary
// character (the program's own files write fields unquoted, quotes and
// all). A record ends at CR LF, LF or CR outside quotes. A quoted field that
// never closes makes the text incomplete: its field runs to the end.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Csv {

class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    // The rest of the current physical line, for a format that chooses its
    // separator line by line.
    QStringView peekLine() const;
    // The next record's fields; an empty line gives one empty field.
    QStringList next(QStringView separators);
    // The physical line (from 1) on which the last record read began.
    int lineOfRecord() const { return m_recordLine; }
    // A quoted field ran to the end of the text.
    bool incomplete() const { return m_incomplete; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_recordLine = 0;
    bool m_incomplete = false;
};

// Whether a field is blank: empty, or only blanks (spaces, no-break
// spaces, tabs, line breaks of a quoted field, a byte-order mark).
bool isBlank(QStringView field);
// Whether a record holds nothing: a blank line, a row of empty or blank
// fields (which spreadsheets write); no contact, nor any other entry.
bool holdsNothing(const QStringList &fields);

// Every record of a text with one set of separators; `complete`, when
// given, tells that no quoted field ran to the end.
QList<QStringList> records(QStringView text, QStringView separators, bool *complete = nullptr);

} // namespace Csv
