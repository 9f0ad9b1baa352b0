/*
 * Turns the choices of an export into the records to write, and puts the finished bytes on disk.
 * With "only selected" the rows of the main list decide and the ticked memories are ignored;
 * otherwise the global tables Phonebooks and AddressBook are walked as they stand at the call. The
 * birthday notice takes its contacts from contactIndexes, so both follow the same selection.
 */
#include "files/import_export/export_request.h"

#include "addressbook/address_book.h"
#include "codecs/control_blanks.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "files/fields_not_written.h"
#include "phonebook/phonebook_store.h"

#include <QDir>
#include <QFileInfo>

namespace ImportExport {

QList<PhoneRecord> phonebookRecords(const ExportRequest &request)
{
    QList<PhoneRecord> records;
    if (request.onlySelected) {
        for (const ListRow &row : request.selectedRows)
            records.append({row.name, row.number});
        return records;
    }
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!request.memories[memory])
            continue;
        // Locations count from 1, the last one included; one with an empty Pos is unused and
        // passed over.
        for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location) {
            const PhonebookEntry &e = Phonebooks[memory][location];
            if (!e.Pos.isEmpty())
                records.append({e.Nome, e.Numero});
        }
    }
    return records;
}

QList<int> contactIndexes(const ExportRequest &request)
{
    QList<int> indexes;
    if (request.onlySelected) {
        // The rows of one contact are adjacent: write it once per run. The
        // remembered index starts below every index, so that element 0 (a
        // contact after a file was loaded) is written too.
        int previous = -1;
        for (const ListRow &row : request.selectedRows) {
            bool ok = false;
            const int index = row.contactIndex.trimmed().toInt(&ok);
            // A blank or non-numeric cell leaves ok false. The range tests must stay before the
            // read of AddressBook[index], which relies on them.
            if (!ok || index < 0 || index >= AddressBook.size() || AddressBook[index].Pos == -1)
                continue;
            // Only a written row changes previous: rows 4, blank, 4 give one 4, while 4, 7, 4 give
            // all three.
            if (index == previous)
                continue;
            indexes.append(index);
            previous = index;
        }
        return indexes;
    }
    for (int i = 0; i < AddressBook.size(); ++i)
        if (AddressBook[i].Pos != -1)
            indexes.append(i);
    return indexes;
}

QString undatedBirthdaysNotWritten(const ExportRequest &request)
{
    if (!request.addressBook)
        return {};
    return FieldsNotWritten::notice(
        FieldsNotWritten::lines(contactIndexes(request), {FieldsNotWritten::Field::UndatedBirthday}, request.irmc));
}

bool WriteExportFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // "%1 is a folder: give the name of a file."
    constexpr int FolderNotFileText = 1023;
    // An empty path is left to WriteFileWhole, as is every path that names no folder.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        if (error)
            *error = Txt(FolderNotFileText).arg(QDir::toNativeSeparators(path));
        return false;
    }
    return Modulo1::WriteFileWhole(path, bytes, Modulo1::FileAccess::Usual, error);
}

QString oneLine(const QString &value)
{
    return ModuloConv::ControlsAsBlanks(value);
}

} // namespace ImportExport
