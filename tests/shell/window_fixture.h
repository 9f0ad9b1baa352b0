#pragma once
// What the window tests share: the phonebooks, SMS, archive and address
// book as a read leaves them, with the long names and numbers real
// phonebooks hold (Greek names, numbers of 33 digits, a long message), the
// four languages, and how the faults found are reported.

#include "addressbook/address_book.h"
#include "core/string_table.h"
#include "phonebook/phonebook_store.h"
#include "main_window_events.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace WindowFixture {

inline const QList<int> kLanguages{StringTable::Italian, StringTable::English, StringTable::French, StringTable::German};

inline QString languageName(int language)
{
    switch (language) {
    case StringTable::Italian: return QStringLiteral("Italian");
    case StringTable::English: return QStringLiteral("English");
    case StringTable::French: return QStringLiteral("French");
    default: return QStringLiteral("German");
    }
}

inline void putEntry(int memory, int location, const QString &name, const QString &number)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QString::number(location).rightJustified(3, u'0');
    e.Nome = name;
    e.Numero = number;
}

// Phonebooks, SMS and an archive as a read leaves them, with the long
// names and numbers that real phonebooks hold.
inline void fillTables()
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        PbCapacity[m] = 250;
        PbMaxNameLen[m] = 20;
        PbMaxNumberLen[m] = 40;
        PbLoaded[m] = true;
    }
    putEntry(0, 1, QStringLiteral("Anna-Lena Bergmann"), QStringLiteral("+4917612345678"));
    putEntry(0, 2, QStringLiteral("Giovanni Brambilla"), QStringLiteral("+393471234567"));
    putEntry(2, 1, QStringLiteral("Studio Dentistico Rossi"), QStringLiteral("+390612345678"));
    putEntry(MemoryOwnNumbers, 1, QStringLiteral("Own number"), QStringLiteral("+393331234567"));
    putEntry(0, 3, QStringLiteral("Ελένη Γεωργίου"), QStringLiteral("+302101234567890123456789012345678"));
    putEntry(2, 2, QStringLiteral("Ελένη Γεωργίου"), QStringLiteral("+302109876543210987654321098765432"));
    PbUsed[0] = 3;
    PbUsed[2] = 2;
    PbUsed[MemoryOwnNumbers] = 1;

    SmsRecord sms;
    sms.Stato = 0;
    sms.Testo = QStringLiteral("Ci vediamo alle otto davanti al cinema?");
    sms.Lunghezza = qint16(sms.Testo.size());
    sms.Numero = QStringLiteral("+393471234567");
    sms.SMSC = QStringLiteral("+393401234567");
    sms.setData(QStringLiteral("05031512340000"));
    sms.RifConc = -1;
    sms.PDU = QStringLiteral("0791");
    SmsTable[1] = sms;
    SmsTable[1].Memoria = 0;
    // A long message not yet sent, to the Greek entry.
    SmsRecord unsent = sms;
    unsent.Stato = 2;
    unsent.Numero = QStringLiteral("+302101234567890123456789012345678");
    unsent.Testo = QStringLiteral("Καλημέρα Ελένη! Θα έρθω αύριο το πρωί με τα έγγραφα για την υπογραφή, "
                                  "και μετά πάμε μαζί για καφέ στην πλατεία, αν έχεις χρόνο. Φιλιά, Γιώργος");
    unsent.Lunghezza = qint16(unsent.Testo.size());
    unsent.setData(QStringLiteral("05031612340000"));
    SmsTable[21] = unsent;
    SmsTable[21].Memoria = 1;
    SimSmsCapacity = 20;
    PhoneSmsCapacity = 50;
    SmsTableLoaded = true;
    Modulo1::RebuildSmsLists();
    Modulo1::CountSmsByStatus();

    SmsArchiveEntry archived;
    archived.File = QStringLiteral("in/00000001.sms");
    archived.Sms = sms;
    archived.Sms.Numero = QStringLiteral("+4917612345678");
    archived.Indice = DiskArchive.UBound() + 1;
    DiskArchive.append(archived);
    DiskArchiveLoaded = true;

    AddressBookEntry contact;
    contact.Pos = 1;
    contact.Nome = QStringLiteral("Anna-Lena");
    contact.Cognome = QStringLiteral("Bergmann-Schönfeld");
    contact.NumCell = QStringLiteral("+4917612345678");
    contact.NumCasa = QStringLiteral("+49301234567");
    contact.Email = QStringLiteral("anna-lena.bergmann-schoenfeld@beispiel-firma.example");
    contact.URL = QStringLiteral("https://www.beispiel-firma.example/mitarbeiter/anna-lena");
    contact.Via = QStringLiteral("Karl-Liebknecht-Straße 123, Hinterhaus");
    contact.Citta = QStringLiteral("Berlin-Friedrichshain");
    contact.CAP = QStringLiteral("10249");
    contact.Ditta = QStringLiteral("Beispiel Firma GmbH & Co. KG");
    AddressBook.append(contact);
    AddressBookLoaded = true;
}

// Each fault on a line of its own (a failure message is cut short), then
// whether there was none.
inline bool noFaults(QStringList faults)
{
    faults.removeDuplicates();
    for (const QString &f : faults)
        qWarning("%s", qPrintable(f));
    return faults.isEmpty();
}

inline QStringList withPlace(const QStringList &faults, const QString &place)
{
    QStringList out;
    for (const QString &f : faults)
        out << place + QStringLiteral(": ") + f;
    return out;
}


// Clicks the row of the main list whose first text is the longest, as a
// user picks one: the status bar names it.
inline void clickLongestRow(frmMain *w)
{
    if (!w->List1->isVisible() || w->List1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *longest = w->List1->topLevelItem(0);
    for (int r = 1; r < w->List1->topLevelItemCount(); ++r)
        if (w->List1->topLevelItem(r)->text(0).size() > longest->text(0).size())
            longest = w->List1->topLevelItem(r);
    w->List1->scrollToItem(longest);
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, w->List1->visualItemRect(longest).center());
    QTest::qWait(10);
}

// The page of tree node `key` as a user visits it: the node clicked, then
// the row of the longest name; a window the page opened is closed.
inline void visitPage(frmMain *w, const QString &key)
{
    TestSupport::clickNode(w, key);
    QTest::qWait(10);
    clickLongestRow(w);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible() && top->isWindow())
            top->close();
}

// A window test's own world: a fresh main-window state with the tables
// filled and the message boxes answered by script; at its end every window
// the test left open is closed and the main window goes.
class Session
{
public:
    Session()
    {
        TestSupport::freshMainWindowState();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        fillTables();
    }
    ~Session()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != Forms::slot<frmMain>().data() && top->isWindow() && top->isVisible())
                top->close();
        delete Forms::slot<frmMain>().data();
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
};

} // namespace WindowFixture
