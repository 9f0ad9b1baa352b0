/*
 * Copies entries between one phonebook memory and the desktop contacts. GetOutlookRub fills RubOl
 * and sizes SelOl to match, since the two share their index; SelSyncOl or SelSyncRX then sets the
 * ticks by comparing line keys, and runToOutlook or runToPhonebook copies what is ticked. The
 * phone's side is the shared Phonebooks table, where a location counts as filled when its Pos is
 * not empty. On the way to the phonebook, entries are first placed in that table and then sent in
 * one transfer when connected.
 */
#include "outlook/phonebook_sync.h"

#include "addressbook/card_numbers.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "outlook/contact_cards.h"
#include "phonebook/free_locations.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/same_line.h"
#include "phonebook/phonebook_transfer.h"
#include "platform/user_prompts.h"

#include <QUuid>

#include <optional>

// The entries come in the order of the table below. A contact with a home and a mobile number
// gives two entries, one without numbers gives none.
QList<PhonebookEntry> PhonebookSync::entriesOf(const OutlookContact &c, QStringList *told)
{
    QList<PhonebookEntry> entries;
    const QString name = c.FullName;
    // Text 1770 "Home fax", beside 146 "Off.", 147 "Mob." and 137 "Fax".
    constexpr int HomeFaxText = 1770;
    const std::array<std::pair<QString, QString>, 5> numbers = {{
        {c.HomeTelephoneNumber, name},
        {c.BusinessTelephoneNumber, name + QStringLiteral(" (") + Txt(146) + u')'},
        {c.MobileTelephoneNumber, name + QStringLiteral(" (") + Txt(147) + u')'},
        {c.BusinessFaxNumber, name + QStringLiteral(" (") + Txt(137) + u')'},
        {c.HomeFaxNumber, name + QStringLiteral(" (") + Txt(HomeFaxText) + u')'},
    }};
    for (const auto &[number, entryName] : numbers) {
        if (number.isEmpty())
            continue;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(number);
        // A number with a note still goes on in its cleaned form; a refused one is told here and
        // dropped below.
        if (told && (cleaned.refused() || !cleaned.note.isEmpty()))
            *told << CardNumbers::line(entryName, cleaned.refused() ? cleaned.refusal : cleaned.note);
        if (cleaned.refused() || cleaned.number.isEmpty())
            continue;
        PhonebookEntry e;
        e.Nome = entryName;
        e.Numero = cleaned.number;
        e.VIP = false;
        e.Gruppo = 0;
        entries.append(e);
    }
    return entries;
}

int PhonebookSync::GetOutlookRub(const FolderReading::Progress &progress)
{
    const std::optional<OutlookFolder> folder = FolderReading::openToRead(OutlookFolderKind::Contacts, folderPath);
    if (!folder)
        return 0;
    // What of the numbers changes or cannot go is told with each contact.
    const auto told = [](const OutlookContact &c) {
        // This pass keeps the lines and drops the entries; the later one passes no list, so
        // nothing is told twice.
        QStringList lines;
        entriesOf(c, &lines);
        return lines;
    };
    const QList<OutlookContact> contacts = FolderReading::contacts(*folder, progress, skipped, told);
    // The blank entry at index 0 lets entries count from 1, as phonebook locations do;
    // outlookCount subtracts it.
    RubOl = {PhonebookEntry{}};
    for (const OutlookContact &c : contacts)
        RubOl.append(entriesOf(c));
    SelOl = QList<bool>(RubOl.size(), false);
    return int(contacts.size());
}

bool PhonebookSync::used(int location) const
{
    // The range is tested first, as it guards the index into Phonebooks.
    return location >= 1 && location <= lastLocation() && !Phonebooks[memory_][location].Pos.isEmpty();
}

bool PhonebookSync::listed(int location) const
{
    if (!used(location))
        return false;
    const PhonebookEntry &e = Phonebooks[memory_][location];
    return !(e.Nome.isEmpty() && e.Numero.isEmpty());
}

bool PhonebookSync::StessoContatto(const PhonebookEntry &phonebook, const PhonebookEntry &outlook)
{
    return Modulo1::SameLine(phonebook.Numero, outlook.Numero);
}

QSet<QString> PhonebookSync::desktopLines() const
{
    QSet<QString> lines;
    for (int i = 1; i <= outlookCount(); ++i)
        lines.insert(Modulo1::LineKey(RubOl.at(i).Numero));
    // With an empty key left in the set, a phone entry whose own key is empty would pass as
    // present on the desktop.
    lines.remove(QString());
    return lines;
}

bool PhonebookSync::SelSyncOl()
{
    const QSet<QString> onTheDesktop = desktopLines();
    for (int k = 1; k <= lastLocation(); ++k)
        if (used(k))
            SelRubX[k] = !onTheDesktop.contains(Modulo1::LineKey(Phonebooks[memory_][k].Numero));
    // Clearing the other side leaves ticks for one direction at a time.
    SelOl.fill(false);
    return true;
}

bool PhonebookSync::SelSyncRX()
{
    // The phone's lines are gathered once, so each desktop entry costs one lookup and not a walk
    // through the memory.
    const QSet<QString> onThePhone = Modulo1::LinesInMemory(memory_);
    for (int i = 1; i <= outlookCount(); ++i)
        SelOl[i] = !onThePhone.contains(Modulo1::LineKey(RubOl.at(i).Numero));
    SelRubX.fill(false);
    return true;
}

int PhonebookSync::tickedPhonebook() const
{
    int count = 0;
    for (int k = 1; k <= lastLocation(); ++k)
        count += SelRubX[k] ? 1 : 0;
    return count;
}

bool PhonebookSync::RubOlToRubX(int i)
{
    if (i < 1 || i > outlookCount())
        return false;
    // Asked anew for each entry, since the one placed before has filled its location.
    const qint16 location = Modulo1::NextPhonebookSlot(memory_, 0);
    if (location <= 0) {
        Prompts::MsgBox(Txt(101), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
        return false;
    }
    // Pos is set before the copy because used() reads it: a copy without it would look like a free
    // location.
    RubOl[i].Pos = QString::number(location);
    Phonebooks[memory_][location] = RubOl.at(i);
    return true;
}

bool PhonebookSync::RubXToRubOl(int location, OutlookFolder &folder)
{
    if (!used(location))
        return false;
    const PhonebookEntry &e = Phonebooks[memory_][location];
    OutlookContact c;
    c.FullName = e.Nome;
    // The whole name as the last name, as the phonebook keeps no parts.
    c.LastName = e.Nome;
    c.HomeTelephoneNumber = e.Numero;
    // The same fresh uid names the file and goes into the card, so the two agree.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return folder.addItem(uid, ContactCards::cardOf(c, uid), nullptr);
}

SyncOutcome PhonebookSync::runToOutlook(const FolderReading::Progress &progress)
{
    // The callbacks take phonebook locations, from 1; the second returns false for a location that
    // is not filled or a file that could not be written.
    return FolderReading::addTicked(
        OutlookFolderKind::Contacts, 1, lastLocation(), [this](int k) { return SelRubX[size_t(k)]; },
        [this](int k, OutlookFolder &folder) { return RubXToRubOl(k, folder); }, progress);
}

SyncOutcome PhonebookSync::runToPhonebook(const FolderReading::Progress &progress)
{
    SyncOutcome outcome;
    const int ticked = tickedOutlook();
    // The places the entries will take, read from the phone when it is
    // connected: the handset may have taken some since the phonebook was
    // read, and the table then shows them free.
    const std::optional<int> free = Modulo1::CheckFreePhonebookSlots(memory_, 0, ticked, Connected);
    // No value means the free places are unknown, which is not the same as none free.
    if (!free) {
        LostAnswers::TellNotDone(Txt(266), OperationStop::OfLastCommand());
        outcome.kind = SyncOutcome::PlacesUnknown;
        return outcome;
    }
    // All or nothing: with 8 ticked and 5 free it stops here, passes on 3 as the shortfall and
    // places none.
    if (*free < ticked) {
        SyncMessages::showNoRoom(202, ticked - *free, 201);
        outcome.kind = SyncOutcome::NoRoom;
        return outcome;
    }
    int done = 0;
    for (int i = 1; i <= outlookCount(); ++i) {
        if (SelOl.at(i)) {
            if (RubOlToRubX(i))
                ++outcome.copied;
            else
                ++outcome.failed;
            // Failures count too, so the progress ends at ticked.
            ++done;
        }
        if (progress)
            progress(done, ticked);
    }
    // Sent once, after the loop; without a connection the entries stay in the table. The counts in
    // outcome are of entries placed there.
    if (Connected)
        Modulo1::TransferPhonebook(memory_ == MemorySim ? MaskSim : MaskPhone, true);
    return outcome;
}
