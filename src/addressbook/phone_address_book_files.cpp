#include "addressbook/phone_address_book_files.h"

#include "addressbook/address_book.h"
#include "addressbook/card_refusals.h"
#include "addressbook/phone_address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFileInfo>

namespace PhoneAddressBookFiles {

namespace {

// "The phone's address-book file holds only the characters of
// Windows-1252, and each of its fields only up to a length: ...%1Save the
// file anyway?" and "%1 (only its first %2 characters)".
constexpr int LossesQuestionText = 887;
constexpr int CutFieldText = 929;
constexpr int NamedLosses = 20;

// The labels of the record's fields (by field number) in the contact
// editor: first and last name, company, street, city, country, -, e-mail,
// URL, post code, and the four numbers.
constexpr int FieldLabels[14] = {133, 132, 142, 138, 139, 141, 0, 143, 144, 140, 134, 135, 136, 137};

// Places contact `e` at `index` of `book`, in the record layout `layout`.
void placeContact(RubricaIndirizzi &book, int index, const AddressBookEntry &e, quint8 layout)
{
    book.SetItem(index, e.Nome, e.Cognome, e.Ditta, e.Via, e.Citta, e.Stato, e.CAP, e.Email, e.URL, e.NumCasa,
                 e.NumLavoro, e.NumCell, e.NumFax, e.VIP, e.GruppoZero, layout);
}

// The fields of `e` its record would cut, as the question names them.
QStringList fieldsCutOf(const AddressBookEntry &e)
{
    RubricaIndirizzi one;
    one.Alloca(1);
    placeContact(one, 0, e, 19);
    QStringList out;
    for (const Contatto::Cut &cut : one.Item(0)->cuts())
        out << Txt(CutFieldText).arg(Txt(FieldLabels[cut.field])).arg(cut.kept);
    return out;
}

// A contact save() writes: not free or deleted, and with a first or a
// last name.
bool pairHolds(const AddressBookEntry &e)
{
    return e.Pos >= 0 && !(e.Nome.trimmed().isEmpty() && e.Cognome.trimmed().isEmpty());
}

} // namespace

// Only the file's own name counts: a folder whose name holds "5F" or
// "5F03" neither moves the proposal nor changes the layout.
QString proposedIndexFile(const QString &dataFile)
{
    const QFileInfo data(dataFile);
    QString name = data.fileName();
    if (name.contains(QStringLiteral("5F"))) {
        name.replace(QStringLiteral("5F"), QStringLiteral("7F"));
        return dataFile.left(dataFile.size() - data.fileName().size()) + name;
    }
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("7F02.adr"));
}

quint8 layoutFor(const QString &dataFile)
{
    return QFileInfo(dataFile).fileName().contains(QStringLiteral("5F03")) ? 20 : 19;
}

bool load(const QString &dataFile, const QString &indexFile)
{
    RubricaIndirizzi book;
    if (!book.Carica(dataFile, indexFile))
        return false;
    QList<AddressBookEntry> contacts;
    contacts.reserve(book.Totale());
    for (int i = 0; i < book.Totale(); ++i) {
        const Contatto *c = book.Item(i);
        AddressBookEntry e;
        e.Pos = qint16(i);
        if (c) {
            e.Nome = c->Nome();
            e.Cognome = c->Cognome();
            e.Ditta = c->Ditta();
            e.Via = c->Via();
            e.Citta = c->Citta();
            e.Stato = c->Paese();
            e.CAP = c->CAP();
            e.Email = c->email();
            e.URL = c->URL();
            e.NumCasa = c->NumTelefono();
            e.NumLavoro = c->NumUfficio();
            e.NumCell = c->NumCell();
            e.NumFax = c->NumFax();
            e.VIP = c->Gruppo() == RubricaIndirizzi::GroupVip;
            e.GruppoZero = c->Gruppo() == RubricaIndirizzi::GroupZero;
        }
        contacts.append(e);
    }
    AddressBook = contacts;
    for (int i = 0; i < AddressBook.size(); ++i)
        AddressBook[i].VCardHex = Modulo1::TextToHex(Modulo1::BuildVCard(qint16(i)));
    return true;
}

QList<Loss> losses()
{
    QList<Loss> out;
    for (const AddressBookEntry &e : std::as_const(AddressBook)) {
        if (!pairHolds(e))
            continue;
        const QString lost =
            Cp1252::lacking(QStringList{e.Cognome, e.Nome, e.Ditta, e.Via, e.Citta, e.Stato, e.CAP, e.Email, e.URL}.join(u' '));
        const QStringList cut = fieldsCutOf(e);
        if (!lost.isEmpty() || !cut.isEmpty())
            out.append({Modulo1::DisplayNameOf(e), CardRefusals::spaced(lost), cut});
    }
    return out;
}

QString lossesQuestion(const QList<Loss> &losses)
{
    QStringList lines;
    for (const Loss &loss : losses) {
        QStringList parts = loss.cut;
        if (!loss.characters.isEmpty())
            parts.prepend(loss.characters);
        lines << loss.name + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }
    const QString crlf = QStringLiteral("\r\n");
    return Txt(LossesQuestionText).arg(crlf + StringTable::ListedLines(lines, NamedLosses) + crlf + crlf);
}

bool save(const QString &dataFile, const QString &indexFile)
{
    const quint8 layout = layoutFor(dataFile);
    RubricaIndirizzi book;
    book.Alloca(int(AddressBook.size()));
    int filled = 0;
    int unnamed = 0;
    for (const AddressBookEntry &e : std::as_const(AddressBook)) {
        // A free element, or a contact deleted since the read, is no contact.
        if (e.Pos < 0)
            continue;
        if (!pairHolds(e)) {
            ++unnamed;
            continue;
        }
        placeContact(book, filled, e, layout);
        ++filled;
    }
    // Nothing named: no pair of blank contacts, and the old files stay.
    if (filled == 0) {
        Debug::LogDebug(QStringLiteral("Phone address book: no contact to save"), dataFile);
        return false;
    }
    if (unnamed > 0)
        Debug::LogDebug(QStringLiteral("Phone address book: contacts without a name left out"),
                        QString::number(unnamed));
    book.ReAlloca(filled);
    return book.Salva(dataFile, indexFile);
}

} // namespace PhoneAddressBookFiles
