#pragma once
// The listing of one phone folder (FolderListing) and the reader of the
// phone's folder-listing document (ModuloMMC.ParseFolderListing).
//
// The phone answers the GET of type "x-obex/folder-listing" with a small
// XML document: a <folder .../> or <file .../> element for each entry with
// the attributes name, size, modified (compact ISO 8601, such as
// 20040615T101500 with an optional trailing Z) and user-perm, among others.
// The reader takes every <file> and <folder> element wherever it stands,
// whatever the line ends (CR LF, LF, none after the last element), the
// indentation (blanks or tabs), the order of the attributes, the blanks
// around "=" and before "/>", and the quotes (double or single). A quoted
// value runs to its closing quote, a raw "<" or "&" inside it included (as
// some peers write them); one left open ends with its line. Values are
// decoded one by one: their UTF-8 (a value whose bytes are not UTF-8 is
// read as Windows-1252, and spoils no other), then the XML character
// references (&amp; &lt; &gt; &quot; &apos; and &#n; / &#xh;). The reader
// takes each byte a bounded number of times, whatever the document holds.
//
// A listing comes from outside the program: an entry whose name could
// reach outside its folder once it becomes a local path, or is no name at
// all, is dropped and written to the debug log: an empty name, ".", "..",
// a name holding "/" or "\", NUL or any other control character.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

struct FolderListing
{
    // The rows, one column per entry in the order of the phone's document.
    enum Row {
        Kind = 0,        // "F" file, "D" folder
        Name = 1,
        Size = 2,        // decimal text in bytes, as sent; empty when the entry has none
        Modified = 3,    // as sent (20040615T101500, maybe with a trailing Z)
        Permissions = 4, // the user-perm value as sent
    };
    static constexpr int RowCount = 5;

    std::array<QStringList, RowCount> rows;

    int count() const { return int(rows[Name].size()); }
    bool isEmpty() const { return count() == 0; }
    void clear();
    void append(const QString &kind, const QString &name, const QString &size, const QString &modified,
                const QString &permissions);
    QString at(Row row, int column) const { return rows[row].value(column); }

    // The shape the explorer control takes: a list of the five rows.
    QVariant toVariant() const;
};

namespace FolderListingReader {

// The reason an entry is dropped; empty for a name that is safe to use.
QString UnsafeNameReason(const QString &name);

} // namespace FolderListingReader

namespace ModuloMMC {

// Reads the phone's listing document into `listing` (emptied first) and
// returns the number of entries. Bytes that hold no element give 0.
int ParseFolderListing(const QByteArray &bytes, FolderListing &listing);

} // namespace ModuloMMC
