// The vCard files other programs write (tests/files/import_export/cards/),
// imported as a user imports them: the import/export window opened from
// the main window, the format "Business cards (vCard)", the folder typed in,
// the address book or the SIM chosen, Go, and Import in the import window.
// Each file: several cards (one contact or record each), vCard 2.1, 3.0
// and 4.0 (the RFC 2426 and 6350 examples), Apple's grouped item1.TEL,
// Android's X- properties and quoted-printable soft breaks in UTF-8, 2.1
// cards in ISO-8859-2 (raw and quoted-printable broken over two lines),
// KOI8-R, windows-1251 and base64, a character set nobody knows, a card
// with FN alone, exports with photos (Apple's, Android's, Google's photo
// address) and what no field takes (a second iPhone number, a Google Voice
// number, a title, a nickname, a note, a second web address), an "export
// all" of 300 contacts with photos generated for the test. Every contact
// is compared field by field with what the file says, every phonebook row
// with its name and number, and what no field could take is told by the
// contact's name; Outlook's card with its picture property and a note of
// 73 000 characters, and a card of 60 numbers. A file of cards that
// python3-vobject writes is read too (khard's cards: tst_exchange_imports
// and the desktop sync's tst_outlook_clients).

#include "address_book_exports.h"
#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "exchange_fixtures.h"
#include "files/import_export/card_files.h"
#include "files/import_export/import_files.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "import_windows.h"
#include "link/link_state.h"
#include "main_window_events.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "test_support.h"

#include <QDir>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace ExchangeTest;

namespace {

constexpr quint8 S45 = 5, S55 = 11;

// A folder of its own holding the corpus file `name`.
QString folderOf(const QString &name)
{
    const QString folder = path(QStringLiteral("in/") + name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/") + name), folder + u'/' + name);
    return folder;
}

using ContactList = QList<QStringList>;

} // namespace

class TestForeignCardImports : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    template <class ImportWindow>
    void importFolder(const QString &folder, int destination, const std::function<void(ImportWindow *)> &onList)
    {
        QVERIFY2(TestSupport::importVCardFolder<ImportWindow>(this, w, folder, destination, onList),
                 "the import window came up and imported");
    }

    // The messages shown before the import's summary, which comes last.
    QStringList toldBeforeTheSummary() const
    {
        QStringList messages = prompts->messages();
        if (!messages.isEmpty())
            messages.removeLast();
        QStringList told;
        for (const QString &text : std::as_const(messages))
            told << text.split(u'\n');
        return told;
    }

private slots:
    void init()
    {
        TestSupport::freshMainWindowState();
        prompts = TestSupport::emptyStoresForImport();
    }

    void cleanup()
    {
        TestSupport::closeImportWindows();
        w = nullptr;
        prompts.reset();
    }

    // --- Into the address book ---------------------------------------------------

    void addressBookImport_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<QString>("file");
        QTest::addColumn<ContactList>("contacts");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("export-all, three cards") << S55 << "export-all-3.0.vcf"
            << ContactList{{"Cognome=Alfa", "Nome=Anna", "NumCell=+391111", "Email=anna@example.org"},
                           {"Cognome=Beta", "Nome=Bruno", "NumCell=+392222", "Email=bruno@example.org"},
                           {"Cognome=Gamma", "Nome=Gino", "NumCasa=+393333"}}
            << QStringList();
        QTest::newRow("RFC 2426, FN only, folded address") << S55 << "rfc2426-examples.vcf"
            << ContactList{{"Cognome=Frank Dawson", "NumLavoro=+19196769515", "NumFax=+19196769564",
                            "Via=6544 Battleford Drive", "Citta=Raleigh, NC", "CAP=27613-3502", "Stato=U.S.A.",
                            "Ditta=Lotus Development Corporation", "Email=Frank_Dawson@Lotus.com",
                            "Email2=fdawson@earthlink.net", "URL=http://home.earthlink.net/~fdawson"},
                           {"Cognome=Tim Howes", "NumLavoro=+14159373419", "NumFax=+14155284164",
                            "Via=501 E. Middlefield Rd.", "Citta=Mountain View, CA", "CAP= 94043", "Stato=U.S.A.",
                            "Ditta=Netscape Communications Corp.", "Email=howes@netscape.com"}}
            << QStringList();
        QTest::newRow("RFC 2426 on a slot model") << S45 << "rfc2426-examples.vcf"
            << ContactList{{"Cognome=Frank Dawson", "NumLavoro=+19196769515", "NumFax=+19196769564",
                            "Via=6544 Battleford Drive", "Citta=Raleigh, NC", "CAP=27613-3502", "Stato=U.S.A.",
                            "Ditta=Lotus Development Corporation", "Email=Frank_Dawson@Lotus.com",
                            "URL=http://home.earthlink.net/~fdawson"},
                           {"Cognome=Tim Howes", "NumLavoro=+14159373419", "NumFax=+14155284164",
                            "Via=501 E. Middlefield Rd.", "Citta=Mountain View, CA", "CAP= 94043", "Stato=U.S.A.",
                            "Ditta=Netscape Communications Corp.", "Email=howes@netscape.com"}}
            << QStringList{CardFields::notTakenEmail(QStringLiteral("Frank Dawson"), QStringLiteral("fdawson@earthlink.net"))};
        // The extension of a tel: URI is dialled after a pause; a birthday
        // without its year is told.
        QTest::newRow("RFC 6350, extended address and region") << S55 << "rfc6350-example.vcf"
            << ContactList{{"Cognome=Perreault", "Nome=Simon", "NumLavoro=+14186569254P102", "NumCell=+14182626501",
                            "Via=2875 Laurier, Suite D2-630", "Citta=Quebec, QC", "CAP=G1V 2M2", "Stato=Canada",
                            "Ditta=Viagenie", "Email=simon.perreault@viagenie.ca", "URL=http://nomis80.org"}}
            << QStringList{CardFields::notTakenFields(QStringLiteral("Perreault Simon"),
                                                      {Txt(1140) + ": 20090808T1430-0500", Txt(1141) + ": M", Txt(1142) + ": fr",
                                                       Txt(1142) + ": en", Txt(1146) + ": geo:46.772673,-71.282945",
                                                       Txt(1147) + ": -0500"}),
                           CardFields::notTakenYearlessBirthday(QStringLiteral("Perreault Simon"), QStringLiteral("--0203"))};
        // The photo passed over, and named once.
        QTest::newRow("Apple, grouped properties, a company") << S55 << "apple-3.0.vcf"
            << ContactList{{"Cognome=Bianchi", "Nome=Giulia", "NumCasa=+39065550103", "NumLavoro=+39065550102",
                            "NumCell=+393475550101", "Via=Via Appia Nuova 12", "Citta=Roma, RM", "CAP=00183",
                            "Stato=Italia", "Ditta=Studio Bianchi", "Email=giulia@example.it"},
                           {"NumLavoro=+390815550199", "Ditta=Pizzeria Da Mario"}}
            << QStringList{ImportFiles::photosNotTaken(1),
                           CardFields::storedAsAnotherKind(QStringLiteral("Bianchi Giulia"), {"+39 06 555 0102", "Other", Txt(135)})};
        // Apple's own labels with no TYPE: each number of the kind its label
        // names ("_$!<Mobile>!$_" a mobile, "_$!<HomeFAX>!$_" the home fax,
        // "_$!<Pager>!$_" a pager, named); "_$!<Other>!$_" and
        // "_$!<Main>!$_" are kinds of their own, stored where there is room
        // and named with where they went.
        QTest::newRow("Apple's labels") << S55 << "apple-labels-3.0.vcf"
            << ContactList{{"Cognome=Romano", "Nome=Elena", "NumCasa=+39065550202", "NumLavoro=+39065550203",
                            "NumCell=+393335550201", "NumFax2=+39065550204"},
                           {"Cognome=Greco", "Nome=Paolo", "NumCasa=+39025550213", "NumCell=+393455550211",
                            "NumFax=+39025550212"}}
            << QStringList{CardFields::storedAsAnotherKind(QStringLiteral("Romano Elena"), {"+39 06 555 0203", "Other", Txt(135)}),
                           CardFields::notTakenPager(QStringLiteral("Romano Elena"), QStringLiteral("+39 06 555 0205")),
                           CardFields::storedAsAnotherKind(QStringLiteral("Greco Paolo"), {"+39 02 555 0213", "Main", Txt(134)})};
        // On a model with fixed fields the home fax, the contact's only fax,
        // is its fax.
        QTest::newRow("Apple's labels on a slot model") << S45 << "apple-labels-3.0.vcf"
            << ContactList{{"Cognome=Romano", "Nome=Elena", "NumCasa=+39065550202", "NumLavoro=+39065550203",
                            "NumCell=+393335550201", "NumFax=+39065550204"},
                           {"Cognome=Greco", "Nome=Paolo", "NumCasa=+39025550213", "NumCell=+393455550211",
                            "NumFax=+39025550212"}}
            << QStringList{CardFields::storedAsAnotherKind(QStringLiteral("Romano Elena"), {"+39 06 555 0203", "Other", Txt(135)}),
                           CardFields::notTakenPager(QStringLiteral("Romano Elena"), QStringLiteral("+39 06 555 0205")),
                           CardFields::storedAsAnotherKind(QStringLiteral("Greco Paolo"), {"+39 02 555 0213", "Main", Txt(134)})};
        // The number Android labels "Ufficio" and a second mobile number
        // stored where there is room, and each named; the nickname and the
        // note have no field.
        QTest::newRow("Android 2.1, soft breaks in UTF-8") << S55 << "android-2.1.vcf"
            << ContactList{{u"Cognome=\u00d6zt\u00fcrk"_qs, u"Nome=Ay\u015fe"_qs, "NumCasa=+902124447788",
                            "NumLavoro=+902124445566", "NumCell=+905321112233", u"Via=\u0130stiklal Caddesi 123"_qs,
                            u"Citta=Beyo\u011flu, \u0130stanbul"_qs, "CAP=34430", u"Stato=T\u00fcrkiye"_qs,
                            "Email=ayse@example.com"},
                           {"Cognome=Verdi", "Nome=Luca", "NumCasa=3337654321", "NumCell=3331234567"}}
            << QStringList{CardFields::storedAsAnotherKind(u"\u00d6zt\u00fcrk Ay\u015fe"_qs, {"+90 212 444 5566", "Ufficio", Txt(135)}),
                           CardFields::notTakenFields(u"\u00d6zt\u00fcrk Ay\u015fe"_qs,
                                                      {"Nickname: Ayse", u"Note: Una nota che va a capo a met\u00e0 di una lettera"_qs}),
                           CardFields::storedAsAnotherKind(QStringLiteral("Verdi Luca"), {"3337654321", Txt(136), Txt(134)}),
                           CardFields::notTakenFields(QStringLiteral("Verdi Luca"), {"X-ANDROID-CUSTOM (relation): Anna"})};
        // Apple's export with photos: a second iPhone number, a title, a
        // nickname, a note and a second web address.
        QTest::newRow("Apple 3.0 with photos") << S55 << "apple-photos-3.0.vcf"
            << ContactList{{"Cognome=Marino", "Nome=Chiara", "NumCasa=+393485550602", "NumLavoro=+39025550603",
                            "NumCell=+393475550601", "Ditta=Studio Marino", "Email=chiara@example.it",
                            "URL=https://studiomarino.example.it"},
                           {"Cognome=Greco", "Nome=Paolo", "NumCell=+393335550611"}}
            << QStringList{ImportFiles::photosNotTaken(2),
                           CardFields::storedAsAnotherKind(QStringLiteral("Marino Chiara"), {"+39 348 555 0602", Txt(136), Txt(134)}),
                           CardFields::notTakenFields(QStringLiteral("Marino Chiara"),
                                                      {"Nickname: Chicca", "Job title: Architetta", "URL: https://chiara.example.it",
                                                       "Note: Cliente dal 2019 Preferisce WhatsApp, non le email"})};
        // Google's: a Google Voice number, a photo by its address.
        QTest::newRow("Google 3.0, Google Voice") << S55 << "google-voice-3.0.vcf"
            << ContactList{{"Cognome=Esposito", "Nome=Marco", "NumCasa=+390815550703", "NumLavoro=+14155550702",
                            "NumCell=+393335550701", "Email=marco@example.com", "URL=https://marco.example.com"}}
            << QStringList{ImportFiles::photosNotTaken(1),
                           CardFields::storedAsAnotherKind(QStringLiteral("Esposito Marco"), {"+1 415-555-0702", "Google Voice", Txt(135)}),
                           CardFields::notTakenFields(QStringLiteral("Esposito Marco"),
                                                      {"Nickname: Marchino", "URL: https://github.com/marco", "Note: Conosciuto a Napoli"})};
        QTest::newRow("Android 2.1 with a photo") << S55 << "android-photo-2.1.vcf"
            << ContactList{{"Cognome=Fabbri", "Nome=Lucia", "NumCasa=+390515550803", "NumLavoro=+393205550802",
                            "NumCell=+393205550801", "Email=lucia@example.it"}}
            << QStringList{ImportFiles::photosNotTaken(1),
                           CardFields::storedAsAnotherKind(QStringLiteral("Fabbri Lucia"), {"+39 320 555 0802", Txt(136), Txt(135)})};
        QTest::newRow("ISO-8859-2, raw and soft-broken") << S55 << "polish-iso-8859-2.vcf"
            << ContactList{{u"Cognome=Wa\u0142\u0119sa"_qs, "Nome=Lech", "NumCasa=+48425550101", u"Via=ul. D\u0142uga 5"_qs,
                            u"Citta=\u0141\u00f3d\u017a"_qs, "CAP=90-001", "Stato=Polska"},
                           {u"Cognome=Ko\u0142odziej"_qs, u"Nome=Ma\u0142gorzata"_qs, "NumLavoro=+48585550102",
                            u"Via=ul. \u015awi\u0119toja\u0144ska 12"_qs, u"Citta=Gda\u0144sk"_qs, "CAP=80-001", "Stato=Polska"}}
            << QStringList();
        QTest::newRow("KOI8-R, windows-1251, base64, unknown") << S55 << "russian-koi8-r.vcf"
            << ContactList{{u"Cognome=\u0418\u0432\u0430\u043d\u043e\u0432"_qs, u"Nome=\u041f\u0451\u0442\u0440"_qs,
                            "NumCell=+79165550101"},
                           {u"Cognome=\u0421\u043c\u0438\u0440\u043d\u043e\u0432"_qs, u"Nome=\u041e\u043b\u044c\u0433\u0430"_qs,
                            "NumCasa=+74955550102"},
                           {u"Cognome=\u041a\u0443\u0437\u043d\u0435\u0446\u043e\u0432\u0430"_qs, u"Nome=\u0410\u043d\u043d\u0430"_qs,
                            "NumLavoro=+78125550103", u"Ditta=\u041e\u041e\u041e \u00ab\u0420\u043e\u043c\u0430\u0448\u043a\u0430\u00bb"_qs},
                           {"Cognome=Petrov", "Nome=Ivan", "NumCell=+79005550104"}}
            << QStringList{CardFields::undecodedValue(QStringLiteral("Petrov Ivan"), QStringLiteral("X-UNKNOWN-CYR"))};
        QTest::newRow("vCard 4.0 with FN alone") << S55 << "fn-only-4.0.vcf"
            << ContactList{{"Cognome=Maria Neri", "NumCell=+393335550111"}} << QStringList();
        // Every field where the contact has a place for it, or named: the
        // birthday kept on the IrMC models and named on the slot models,
        // VIP among the categories, a pager never stored as another number,
        // a tel: URI's extension, a group card passed over.
        QTest::newRow("Google 3.0 on an IrMC model") << S55 << "google-3.0.vcf"
            << ContactList{{"Cognome=Neri", "Nome=Carla", "NumCasa=+39065551234", "NumCell=+393337654321",
                            "Email=carla@example.com", "Compleanno=1985-04-12"}}
            << QStringList{CardFields::notTakenFields(QStringLiteral("Neri Carla"), {Txt(145)})};
        QTest::newRow("Google 3.0 on a slot model") << S45 << "google-3.0.vcf"
            << ContactList{{"Cognome=Neri", "Nome=Carla", "NumCasa=+39065551234", "NumCell=+393337654321",
                            "Email=carla@example.com", "VIP"}}
            << QStringList{CardFields::notTakenBirthday(QStringLiteral("Neri Carla"), QStringLiteral("1985-04-12"))};
        QTest::newRow("Outlook 2.1 in windows-1252, a pager") << S55 << "outlook-2.1-cp1252.vcf"
            << ContactList{{u"Cognome=M\u00fcller"_qs, u"Nome=J\u00fcrgen"_qs, "NumLavoro=+49895550101",
                            "NumCell=+491715550103", "NumFax=+49895550105", u"Via=Hauptstra\u00dfe 5"_qs,
                            u"Citta=M\u00fcnchen"_qs, "CAP=80331", "Stato=Deutschland", u"Ditta=B\u00e4ckerei M\u00fcller"_qs,
                            "Email=juergen@example.de", "Compleanno=1970-01-15"}}
            << QStringList{CardFields::notTakenPager(u"M\u00fcller J\u00fcrgen"_qs, QStringLiteral("+49 89 555 0104"))};
        QTest::newRow("Nextcloud/DAVx5 4.0, extension, group") << S55 << "nextcloud-4.0.vcf"
            << ContactList{{"Cognome=Weber", "Nome=Hans", "NumLavoro=+4930999888P42", "NumCell=+491705550199",
                            "Via=Unter den Linden 1", "Citta=Berlin", "CAP=10117", "Stato=Deutschland",
                            "Email=hans.weber@example.de", "Compleanno=1975-06-30"}}
            << QStringList{CardFields::notTakenFields(QStringLiteral("Weber Hans"), {Txt(653) + ": Kollegen", Txt(145)}),
                           CardFields::groupPassedOver(QStringLiteral("Kollegen"))};
        QTest::newRow("Nextcloud/DAVx5 4.0 on a slot model") << S45 << "nextcloud-4.0.vcf"
            << ContactList{{"Cognome=Weber", "Nome=Hans", "NumLavoro=+4930999888P42", "NumCell=+491705550199",
                            "Via=Unter den Linden 1", "Citta=Berlin", "CAP=10117", "Stato=Deutschland",
                            "Email=hans.weber@example.de", "VIP"}}
            << QStringList{CardFields::notTakenFields(QStringLiteral("Weber Hans"), {Txt(653) + ": Kollegen"}),
                           CardFields::notTakenBirthday(QStringLiteral("Weber Hans"), QStringLiteral("1975-06-30")),
                           CardFields::groupPassedOver(QStringLiteral("Kollegen"))};
        QTest::newRow("Evolution 3.0, a pager beside a free field") << S55 << "evolution-3.0.vcf"
            << ContactList{{"Cognome=Colombo", "Nome=Sara", "NumCasa=+39025550201", "NumCell=+393405550202",
                            "Email=sara@example.it", "Email2=s.colombo@example.com", "Compleanno=1990-02-28"}}
            << QStringList{CardFields::notTakenPager(QStringLiteral("Colombo Sara"), QStringLiteral("+39 02 555 0209")),
                           CardFields::notTakenFields(QStringLiteral("Colombo Sara"), {Txt(653) + ": Friends", Txt(145)})};
        QTest::newRow("Apple 3.0, a group card, no year") << S55 << "apple-group-3.0.vcf"
            << ContactList{{"Cognome=Ricci", "Nome=Elena", "NumCasa=+390555550301", "NumCell=+393485550302"}}
            << QStringList{CardFields::notTakenPager(QStringLiteral("Ricci Elena"), QStringLiteral("+39 055 555 0309")),
                           CardFields::notTakenYearlessBirthday(QStringLiteral("Ricci Elena"), QStringLiteral("1604-03-15")),
                           CardFields::groupPassedOver(QStringLiteral("Amici"))};
        // 3.0's escapes: a comma in the family name, a semicolon in the
        // company, a street of two lines.
        QTest::newRow("3.0 escapes") << S55 << "escapes-3.0.vcf"
            << ContactList{{"Cognome=O'Brien, Jr.", "Nome=Patrick", "NumCasa=+442085501234", "NumCell=+447700900123",
                            "Via=88 ASHURST AVENUE\nBARKINGSIDE", "Citta=ILFORD", "CAP=IG6 1EW", "Stato=UK",
                            "Ditta=Smith; Sons"}}
            << QStringList{CardFields::notTakenFields(QStringLiteral("O'Brien, Jr. Patrick"),
                                                      {"Note: Back door, not the front; ring twice Thanks"})};
        QTest::newRow("an old phone's 2.1 backup") << S55 << "old-phone-2.1.vcf"
            << ContactList{{"Cognome=Galli", "Nome=Marco", "NumCasa=0255550402", "NumLavoro=0255550403",
                            "NumCell=+393475550401", "Compleanno=1968-07-22"}}
            << QStringList();
        // Outlook's own photo property (60 KB, folded over 1 000 lines) is a
        // photo, passed over and named; a note of 73 000 characters (quoted-
        // printable, soft-broken over 1 200 lines) is named by its beginning;
        // every contact of the file is read.
        QTest::newRow("Outlook 2.1, a card picture and a long note") << S55 << "outlook-cardpicture-2.1.vcf"
            << ContactList{{"Cognome=Bianchi", "Nome=Carla", "NumLavoro=+390255501201", "NumCell=+393335551202",
                            "Via=Via Dante 4", "Citta=Milano", "CAP=20121", "Stato=Italia", "Ditta=Studio Bianchi",
                            "Email=carla@example.it"},
                           {"Cognome=Conti", "Nome=Paolo", "NumCasa=+390655501301"},
                           {"Cognome=Esposito", "Nome=Luca", "NumCell=+393475551401", "Email=luca@example.it"}}
            << QStringList{ImportFiles::photosNotTaken(1),
                           CardFields::notTakenFields(QStringLiteral("Conti Paolo"),
                                                      {u"Note: Riunione del luned\u00ec con il cliente: portare il preventivo ag\u2026"_qs})};
        // A card of 60 numbers (no longer dropped as a card without END): the
        // fields its numbers fit, the rest named, the next card read.
        QTest::newRow("a card of 60 numbers") << S55 << "sixty-numbers-3.0.vcf"
            << ContactList{{"Cognome=Ferrari", "Nome=Marco", "NumCasa=+393335550001", "NumLavoro=+393335550002",
                            "NumCell=+393335550000"},
                           {"Cognome=Gallo", "Nome=Sara", "NumCasa=+390115550101"}}
            << [] {
                   // One line for the 57 numbers not taken.
                   const auto number = [](int n) { return QStringLiteral("+39 333 555 %1").arg(n, 4, 10, QChar(u'0')); };
                   QList<CardFields::LostNumber> lost;
                   for (int n = 3; n < 60; ++n)
                       lost.append({number(n), {Txt(134), Txt(135), Txt(136)}});
                   QStringList told = CardFields::notTakenNumbers(QStringLiteral("Ferrari Marco"), lost);
                   return told << CardFields::storedAsAnotherKind(QStringLiteral("Ferrari Marco"), {number(1), Txt(136), Txt(134)})
                               << CardFields::storedAsAnotherKind(QStringLiteral("Ferrari Marco"), {number(2), Txt(136), Txt(135)});
               }();
        QTest::newRow("an old phone's 2.1 backup on a slot model") << S45 << "old-phone-2.1.vcf"
            << ContactList{{"Cognome=Galli", "Nome=Marco", "NumCasa=0255550402", "NumLavoro=0255550403",
                            "NumCell=+393475550401"}}
            << QStringList{CardFields::notTakenBirthday(QStringLiteral("Galli Marco"), QStringLiteral("1968-07-22"))};
    }
    void addressBookImport()
    {
        QFETCH(quint8, model);
        QFETCH(QString, file);
        QFETCH(ContactList, contacts);
        QFETCH(QStringList, told);
        w = TestSupport::showMainWindow(model);
        AddressBookLoaded = true;
        const QString folder = folderOf(file);
        int rows = 0, ticked = 0;
        importFolder<frmImpRubInd>(folder, TestSupport::ImportToAddressBook, [&](frmImpRubInd *window) {
            rows = window->Lista->topLevelItemCount();
            for (int i = 0; i < rows; ++i)
                ticked += window->Lista->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
        });
        QCOMPARE(rows, contacts.size());
        QCOMPARE(ticked, rows);
        QCOMPARE(toldBeforeTheSummary(), told);
        QCOMPARE(prompts->messages().last(),
                 ImportExport::importSummary(false, rows, rows) + (rows > 0 ? QStringLiteral("\n\n") + ImportExport::notYetOnPhoneNote() : QString()));
        // The new contacts, each with the fields of its own card.
        QCOMPARE(AddressBook.size(), contacts.size() + 1);
        for (qsizetype i = 0; i < contacts.size(); ++i)
            QCOMPARE(fieldsOf(AddressBook.at(i + 1)), contacts.at(i));
    }

    // --- Into a phonebook ------------------------------------------------------------

    void phonebookImport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows"); // name=number, "(x)" when it starts unticked
        QTest::addColumn<QStringList>("told");
        QTest::newRow("export-all, three cards") << "export-all-3.0.vcf"
            << QStringList{"Anna Alfa=+391111", "Bruno Beta=+392222", "Gino Gamma=+393333"} << QStringList();
        QTest::newRow("RFC 2426") << "rfc2426-examples.vcf"
            << QStringList{"Frank Dawson=+19196769515", "Frank Dawson (2)=+19196769564",
                           "Tim Howes=+14159373419", "Tim Howes (2)=+14155284164"}
            << QStringList();
        QTest::newRow("Apple") << "apple-3.0.vcf"
            << QStringList{"Giulia Bianchi=+393475550101", "Giulia Bianchi (2)=+39065550102",
                           "Giulia Bianchi (3)=+39065550103", "Pizzeria Da Mario=+390815550199"}
            << QStringList{ImportFiles::phonebookPhotosNotTaken(1)};
        // Apple's labels: the number labelled a pager is named, never listed.
        QTest::newRow("Apple's labels") << "apple-labels-3.0.vcf"
            << QStringList{"Elena Romano=+393335550201", "Elena Romano (2)=+39065550202", "Elena Romano (3)=+39065550203",
                           "Elena Romano (4)=+39065550204", "Paolo Greco=+393455550211", "Paolo Greco (2)=+39025550212",
                           "Paolo Greco (3)=+39025550213"}
            << QStringList{CardFields::notTakenPager(QStringLiteral("Elena Romano"), QStringLiteral("+39 06 555 0205"))};
        QTest::newRow("Android") << "android-2.1.vcf"
            << QStringList{u"Ay\u015fe \u00d6zt\u00fcrk=+905321112233"_qs, u"Ay\u015fe \u00d6zt\u00fcrk (2)=+902124445566"_qs,
                           u"Ay\u015fe \u00d6zt\u00fcrk (3)=+902124447788"_qs, "Luca Verdi=3331234567",
                           "Luca Verdi (2)=3337654321"}
            << QStringList();
        QTest::newRow("Outlook, a card picture and a long note") << "outlook-cardpicture-2.1.vcf"
            << QStringList{"Carla Bianchi=+390255501201", "Carla Bianchi (2)=+393335551202", "Paolo Conti=+390655501301",
                           "Luca Esposito=+393475551401"}
            << QStringList{ImportFiles::phonebookPhotosNotTaken(1)};
        QTest::newRow("ISO-8859-2") << "polish-iso-8859-2.vcf"
            << QStringList{u"Wa\u0142\u0119sa Lech=+48425550101"_qs, u"Ko\u0142odziej Ma\u0142gorzata=+48585550102"_qs}
            << QStringList();
        QTest::newRow("KOI8-R and the others") << "russian-koi8-r.vcf"
            << QStringList{u"\u0418\u0432\u0430\u043d\u043e\u0432 \u041f\u0451\u0442\u0440=+79165550101"_qs,
                           u"\u0421\u043c\u0438\u0440\u043d\u043e\u0432 \u041e\u043b\u044c\u0433\u0430=+74955550102"_qs,
                           u"\u041a\u0443\u0437\u043d\u0435\u0446\u043e\u0432\u0430 \u0410\u043d\u043d\u0430=+78125550103"_qs,
                           "Petrov Ivan=+79005550104"}
            << QStringList{CardFields::undecodedValue(QStringLiteral("Petrov Ivan"), QStringLiteral("X-UNKNOWN-CYR"))};
        QTest::newRow("FN alone") << "fn-only-4.0.vcf" << QStringList{"Maria Neri=+393335550111"} << QStringList();
        // A group card lists no row, and says why; a pager is named, never
        // listed.
        QTest::newRow("Apple group card") << "apple-group-3.0.vcf"
            << QStringList{"Elena Ricci=+390555550301", "Elena Ricci (2)=+393485550302"}
            << QStringList{CardFields::notTakenPager(QStringLiteral("Elena Ricci"), QStringLiteral("+39 055 555 0309")),
                           CardFields::groupPassedOver(QStringLiteral("Amici"))};
        // Exports with photos: every number, and the photos passed over
        // named once.
        QTest::newRow("Apple with photos") << "apple-photos-3.0.vcf"
            << QStringList{"Chiara Marino=+393475550601", "Chiara Marino (2)=+393485550602", "Chiara Marino (3)=+39025550603",
                           "Paolo Greco=+393335550611"}
            << QStringList{ImportFiles::phonebookPhotosNotTaken(2)};
        QTest::newRow("Google Voice") << "google-voice-3.0.vcf"
            << QStringList{"Esposito Marco=+393335550701", "Esposito Marco (2)=+14155550702", "Esposito Marco (3)=+390815550703"}
            << QStringList{ImportFiles::phonebookPhotosNotTaken(1)};
        QTest::newRow("Android with a photo") << "android-photo-2.1.vcf"
            << QStringList{"Lucia Fabbri=+393205550801", "Lucia Fabbri (2)=+393205550802", "Lucia Fabbri (3)=+390515550803"}
            << QStringList{ImportFiles::phonebookPhotosNotTaken(1)};
    }
    void phonebookImport()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, told);
        w = TestSupport::showMainWindow(S45);
        PbCapacity[MemorySim] = 20;
        PbLoaded.fill(true);
        QStringList listed;
        importFolder<frmImpRub>(folderOf(file), TestSupport::ImportToSim, [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                listed << item->text(0) + u'=' + item->text(1) + (item->checkState(0) == Qt::Checked ? "" : "(x)");
            }
        });
        QCOMPARE(listed, rows);
        qDebug().noquote() << "TOLD" << toldBeforeTheSummary().join(u"\n   ");
        QCOMPARE(toldBeforeTheSummary(), told);
        // The ticked rows are in the SIM phonebook, each its own entry.
        QStringList stored;
        for (int location = 1; location <= PbCapacity[MemorySim]; ++location)
            if (!Phonebooks[MemorySim][location].Pos.isEmpty())
                stored << Phonebooks[MemorySim][location].Nome + u'=' + Phonebooks[MemorySim][location].Numero;
        QStringList expected;
        for (const QString &row : rows)
            if (!row.endsWith(QStringLiteral("(x)")))
                expected << row;
        QCOMPARE(stored, expected);
    }

    // An address book's "export all" of 300 contacts with 30 KB photos
    // (12.8 MB, as Apple writes it), which the import refused above 1 MB:
    // every contact listed, ticked and imported with its name and number,
    // and the photos named once.
    void exportOfThreeHundredContactsWithPhotos()
    {
        constexpr int Contacts = 300;
        w = TestSupport::showMainWindow(S55);
        AddressBookLoaded = true;
        const QString folder = path(QStringLiteral("in/export-all"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QVERIFY(TestSupport::writeExportWithPhotos(folder + QStringLiteral("/export.vcf"), TestSupport::ExportForm::Apple30,
                                                   Contacts, 30 * 1024));
        QVERIFY(QFileInfo(folder + QStringLiteral("/export.vcf")).size() > 12 * 1024 * 1024);
        int rows = 0, ticked = 0;
        importFolder<frmImpRubInd>(folder, TestSupport::ImportToAddressBook, [&](frmImpRubInd *window) {
            rows = window->Lista->topLevelItemCount();
            for (int i = 0; i < rows; ++i)
                ticked += window->Lista->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
        });
        QCOMPARE(rows, Contacts);
        QCOMPARE(ticked, Contacts);
        QCOMPARE(toldBeforeTheSummary(), QStringList{ImportFiles::photosNotTaken(Contacts)});
        QCOMPARE(prompts->messages().last(),
                 ImportExport::importSummary(false, Contacts, Contacts) + QStringLiteral("\n\n") + ImportExport::notYetOnPhoneNote());
        QCOMPARE(AddressBook.size(), Contacts + 1);
        for (const int i : {1, 150, Contacts})
            QCOMPARE(fieldsOf(AddressBook.at(i)),
                     (QStringList{u"Cognome="_qs + TestSupport::exportedFamilyName(i), "Nome=Anna",
                                  u"NumCell="_qs + TestSupport::exportedNumber(i)}));
    }

    // --- A phonebook CSV of a contact program -----------------------------------------

    // Rows that end in empty fields ("Anna,3331234,,", RFC 4180), as
    // address books and spreadsheets write them: every row is listed and
    // imported, the file is not refused.
    void phonebookCsvRowsEndingEmpty()
    {
        w = TestSupport::showMainWindow(S45);
        PbCapacity[MemorySim] = 20;
        PbLoaded.fill(true);
        const QString file = path(QStringLiteral("contacts.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("Name,Mobile,Home,Work\r\nAnna Alfa,3331234,,\r\nBruno Beta,,0612345,\r\nCarla Gamma,,,0698765\r\n");
        out.close();
        QStringList listed;
        QVERIFY(TestSupport::importFile<frmImpRub>(this, w, file, TestSupport::ImportCsv, TestSupport::ImportToSim,
                                                   [&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i)
                listed << window->Lista->topLevelItem(i)->text(0) + u'=' + window->Lista->topLevelItem(i)->text(1);
        }));
        QCOMPARE(listed, (QStringList{"Anna Alfa=3331234", "Bruno Beta=0612345", "Carla Gamma=0698765"}));
        QStringList stored;
        for (int location = 1; location <= PbCapacity[MemorySim]; ++location)
            if (!Phonebooks[MemorySim][location].Pos.isEmpty())
                stored << Phonebooks[MemorySim][location].Nome + u'=' + Phonebooks[MemorySim][location].Numero;
        QCOMPARE(stored, listed);
    }

    // --- Thunderbird's LDIF ------------------------------------------------------------

    // Thunderbird's LDIF through the address-book import: the second
    // e-mail address and the birthday kept on the IrMC models and named on
    // the slot models, the pager named (never the home fax), the mailing
    // list passed over and named.
    void thunderbirdLdifImport_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const QString paolo = QStringLiteral("Fontana Paolo");
        QTest::newRow("IrMC model") << S55
            << QStringList{"Cognome=Fontana", "Nome=Paolo", "NumCasa=+390255550501", "NumCell=+393355550502",
                           "Email=paolo@example.org", "Email2=paolo.f@example.net", "Compleanno=1982-09-03"}
            << QStringList{CardFields::notTakenPager(paolo, QStringLiteral("+390255550509")),
                           CardFields::groupPassedOver(QStringLiteral("Squadra"))};
        QTest::newRow("slot model") << S45
            << QStringList{"Cognome=Fontana", "Nome=Paolo", "NumCasa=+390255550501", "NumCell=+393355550502",
                           "Email=paolo@example.org"}
            << QStringList{CardFields::notTakenPager(paolo, QStringLiteral("+390255550509")),
                           CardFields::notTakenEmail(paolo, QStringLiteral("paolo.f@example.net")),
                           CardFields::notTakenBirthday(paolo, QStringLiteral("1982-09-03")),
                           CardFields::groupPassedOver(QStringLiteral("Squadra"))};
    }
    void thunderbirdLdifImport()
    {
        QFETCH(quint8, model);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        w = TestSupport::showMainWindow(model);
        AddressBookLoaded = true;
        const QString file = path(QStringLiteral("thunderbird-list.ldif"));
        QFile::remove(file);
        QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/thunderbird-list.ldif")), file));
        int rows = 0;
        QVERIFY(TestSupport::importFile<frmImpRubInd>(this, w, file, TestSupport::ImportLdif, TestSupport::ImportToAddressBook,
                                                      [&](frmImpRubInd *window) { rows = window->Lista->topLevelItemCount(); }));
        QCOMPARE(rows, 1);
        qDebug().noquote() << "TOLD" << toldBeforeTheSummary().join(u"\n   ");
        QCOMPARE(toldBeforeTheSummary(), told);
        QCOMPARE(AddressBook.size(), 2);
        QCOMPARE(fieldsOf(AddressBook.at(1)), contact);
    }

    // --- Cards of independent writers ----------------------------------------------

    // Three contacts python3-vobject writes into one file (vCard 3.0: a
    // region and an extended address, two mobile numbers, a home, an
    // untyped and a voice number, a name with a comma and a semicolon).
    void cardsOfVobjectInOneFile()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("vobject"));
        const QString folder = path(QStringLiteral("vobject"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString script = QStringLiteral(R"(
import sys, vobject
out = []
def card(family, given, tels, adr=None):
    c = vobject.vCard()
    c.add('n').value = vobject.vcard.Name(family=family, given=given)
    c.add('fn').value = (given + ' ' + family).strip()
    for types, number in tels:
        t = c.add('tel')
        t.value = number
        if types:
            t.type_param = types
    if adr:
        a = c.add('adr')
        a.value = vobject.vcard.Address(**adr)
    return c.serialize()
out.append(card('Rossi, Jr.; detto', 'Mario', [(['HOME'], '061111'), ([], '062222'), (['VOICE'], '+393335550333')]))
out.append(card('Smith', 'Ann', [(['CELL'], '+15550001'), (['CELL'], '+15550002')],
                dict(street='1 Main St', extended='Apt 4', city='Springfield', region='IL', code='62701', country='USA')))
out.append(card('Chen', 'Wei', [(['WORK', 'FAX'], '+86105550003')],
                dict(box='PO Box 9', street='', city='Beijing', region='', code='100000', country='China')))
open(sys.argv[1], 'w', newline='').write(''.join(out))
)");
        const std::optional<QByteArray> ran = runPython(python, script, {folder + QStringLiteral("/contacts.vcf")});
        QVERIFY(ran);
        QVERIFY2(!ran->startsWith("FAILED"), ran->constData());
        w = TestSupport::showMainWindow(S55);
        AddressBookLoaded = true;
        importFolder<frmImpRubInd>(folder, TestSupport::ImportToAddressBook, [](frmImpRubInd *) {});
        QCOMPARE(AddressBook.size(), 4);
        QCOMPARE(fieldsOf(AddressBook.at(1)),
                 (QStringList{"Cognome=Rossi, Jr.; detto", "Nome=Mario", "NumCasa=061111", "NumLavoro=062222",
                              "NumCell=+393335550333"}));
        QCOMPARE(fieldsOf(AddressBook.at(2)),
                 (QStringList{"Cognome=Smith", "Nome=Ann", "NumCasa=+15550002", "NumCell=+15550001", "Via=1 Main St, Apt 4",
                              "Citta=Springfield, IL", "CAP=62701", "Stato=USA"}));
        QCOMPARE(fieldsOf(AddressBook.at(3)),
                 (QStringList{"Cognome=Chen", "Nome=Wei", "NumFax=+86105550003", "Via=PO Box 9", "Citta=Beijing",
                              "CAP=100000", "Stato=China"}));
        // The second mobile number went where there was room, and is named.
        QCOMPARE(toldBeforeTheSummary(),
                 QStringList{CardFields::storedAsAnotherKind(QStringLiteral("Smith Ann"), {"+15550002", Txt(136), Txt(134)})});
    }
};

QTEST_MAIN(TestForeignCardImports)
#include "tst_foreign_card_imports.moc"
