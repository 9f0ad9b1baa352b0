/*
 * Builds and runs a dialog with one page for importing phonebook entries and one for exporting
 * them. The constructor makes the widgets, sets their first state, connects the signals and then
 * calls Form_Load, which fills in the texts and presets the stores from the main window's selected
 * key. After that the widgets hold the choices: a timer enables each page's go button from them,
 * and a click either opens one of two import windows or packs them into an ExportRequest for a
 * writer. exportError_ and unwritten_ carry a writer's failures back to pGo_Click, which clears
 * them before each export and reports them in one closing message.
 */
#include "files/import_export/ui/frm_ie.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "files/code_page_losses.h"
#include "files/import_export/export_request.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/palm_desktop_csv.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "files/import_export/vcard_folder.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A path row: the text box and its browse button.
QGroupBox *pathFrame(QLineEdit *&text, QPushButton *&browse, int index, QWidget *parent)
{
    // The two references are outputs: the new widgets go straight into the caller's pointers. The
    // frame is their parent and deletes them with itself.
    auto *frame = new QGroupBox(parent);
    text = new QLineEdit(frame);
    text->setObjectName(QStringLiteral("txtFile(%1)").arg(index));
    text->setMinimumWidth(300);
    browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setObjectName(QStringLiteral("pBrowse(%1)").arg(index));
    browse->setFixedWidth(32);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(text, 1);
    row->addWidget(browse);
    return frame;
}

// The name the dialog returned with the default extension when it has none.
QString withExtension(const QString &path, const QString &extension)
{
    // The suffix is looked for in the last part of the path only: "D:/a.b/names" becomes
    // "D:/a.b/names.csv", while "names.txt" stays as it is. An empty path stays empty, so it never
    // turns into a bare ".csv".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + extension;
}

} // namespace

frmIE::frmIE() : QDialog(Forms::slot<frmMain>().data())
{
    setObjectName(QStringLiteral("frmIE"));
    // Closing the window also deletes it, so it has to be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    TABIE = new QTabWidget(this);
    TABIE->setObjectName(QStringLiteral("TABIE"));
    for (int i = 0; i < 2; ++i) {
        box[i] = new QWidget;
        box[i]->setObjectName(QStringLiteral("box(%1)").arg(i));
        TABIE->addTab(box[i], QString());
    }
    // TABIE_Click picks the page by these strings and not by the tab's position; a tab with other
    // data or none would show page 0.
    TABIE->tabBar()->setTabData(0, QStringLiteral("impRub"));
    TABIE->tabBar()->setTabData(1, QStringLiteral("espRub"));

    // Import page.
    Frame8 = pathFrame(txtFile[0], pBrowse[0], 0, box[0]);
    Frame2 = new QGroupBox(box[0]);
    cmbImpRub = new QComboBox(Frame2);
    cmbImpRub->setObjectName(QStringLiteral("cmbImpRub"));
    (new QVBoxLayout(Frame2))->addWidget(cmbImpRub);
    Frame7 = new QGroupBox(box[0]);
    Label3 = new QLabel(Frame7);
    auto *destination = new QGridLayout(Frame7);
    destination->addWidget(Label3, 0, 0, 1, 2);
    for (int i = 0; i < 5; ++i) {
        opt1[i] = new QRadioButton(Frame7);
        opt1[i]->setObjectName(QStringLiteral("opt1(%1)").arg(i));
        // Row 0 belongs to the label, so the buttons fill rows 1 to 3 and then the next column:
        // button 4 lands in row 2, column 1.
        destination->addWidget(opt1[i], 1 + i % 3, i / 3);
    }
    auto *modeBox = new QWidget(box[0]);
    Label4 = new QLabel(modeBox);
    optImpRubAll = new QRadioButton(modeBox);
    optImpRubAll->setObjectName(QStringLiteral("optImpRubAll"));
    optImpRubSync = new QRadioButton(modeBox);
    optImpRubSync->setObjectName(QStringLiteral("optImpRubSync"));
    auto *mode = new QHBoxLayout(modeBox);
    mode->setContentsMargins(0, 0, 0, 0);
    mode->addWidget(Label4);
    mode->addWidget(optImpRubAll);
    mode->addWidget(optImpRubSync);
    mode->addStretch(1);
    pGo[0] = new QPushButton(box[0]);
    pGo[0]->setObjectName(QStringLiteral("pGo(0)"));
    auto *importPage = new QVBoxLayout(box[0]);
    importPage->addWidget(Frame8);
    importPage->addWidget(Frame2);
    importPage->addWidget(Frame7);
    importPage->addWidget(modeBox);
    importPage->addStretch(1);
    importPage->addWidget(pGo[0], 0, Qt::AlignRight);

    // Export page.
    Frame6 = pathFrame(txtFile[1], pBrowse[1], 1, box[1]);
    Frame1 = new QGroupBox(box[1]);
    cmbEspRub = new QComboBox(Frame1);
    cmbEspRub->setObjectName(QStringLiteral("cmbEspRub"));
    (new QVBoxLayout(Frame1))->addWidget(cmbEspRub);
    Frame5 = new QGroupBox(box[1]);
    Label2 = new QLabel(Frame5);
    auto *stores = new QGridLayout(Frame5);
    stores->addWidget(Label2, 0, 0, 1, 2);
    // There is no box 5. Loops over the stores name the indexes one by one, because a plain count
    // up to 6 would use a pointer that is not set here.
    for (int i : {0, 1, 2, 3, 4, 6}) {
        Check1[i] = new QCheckBox(Frame5);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        // Box 6 takes the place left by the missing 5: slot 5 gives row 3, column 1, which fills
        // the 3 by 2 grid without a gap.
        const int slot = i == 6 ? 5 : i;
        stores->addWidget(Check1[i], 1 + slot % 3, slot / 3);
    }
    auto *kindBox = new QWidget(box[1]);
    Label1 = new QLabel(kindBox);
    auto *kinds = new QHBoxLayout(kindBox);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(Label1);
    for (int i = 0; i < 3; ++i) {
        chkNum[i] = new QCheckBox(kindBox);
        chkNum[i]->setObjectName(QStringLiteral("chkNum(%1)").arg(i));
        chkNum[i]->setChecked(true);
        kinds->addWidget(chkNum[i]);
    }
    kinds->addStretch(1);
    pGo[1] = new QPushButton(box[1]);
    pGo[1]->setObjectName(QStringLiteral("pGo(1)"));
    auto *exportPage = new QVBoxLayout(box[1]);
    exportPage->addWidget(Frame6);
    exportPage->addWidget(Frame1);
    exportPage->addWidget(Frame5);
    exportPage->addWidget(kindBox);
    exportPage->addStretch(1);
    exportPage->addWidget(pGo[1], 0, Qt::AlignRight);

    pChiudi = new QPushButton(this);
    pChiudi->setObjectName(QStringLiteral("pChiudi"));
    auto *window = new QVBoxLayout(this);
    window->addWidget(TABIE);
    window->addWidget(pChiudi, 0, Qt::AlignRight);

    // These defaults are set before the signals are connected, so no handler answers them.
    // Destinations 1 and 3 stay disabled for the life of the window; box 6 may be enabled by
    // Form_Load.
    opt1[0]->setChecked(true);
    opt1[1]->setEnabled(false);
    opt1[3]->setEnabled(false);
    optImpRubAll->setChecked(true);
    Check1[6]->setEnabled(false);

    TimerValid = new QTimer(this);
    TimerValid->setInterval(100);
    connect(TimerValid, &QTimer::timeout, this, &frmIE::TimerValid_Timer);
    connect(TABIE, &QTabWidget::currentChanged, this, &frmIE::TABIE_Click);
    for (int i : {0, 1, 2, 3, 4, 6})
        connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    connect(cmbImpRub, &QComboBox::currentIndexChanged, this, &frmIE::cmbImpRub_Click);
    connect(cmbEspRub, &QComboBox::currentIndexChanged, this, &frmIE::cmbEspRub_Click);
    for (int i = 0; i < 2; ++i) {
        connect(pBrowse[i], &QPushButton::clicked, this, [this, i] { pBrowse_Click(i); });
        connect(pGo[i], &QPushButton::clicked, this, [this, i] { pGo_Click(i); });
    }
    connect(pChiudi, &QPushButton::clicked, this, &frmIE::pChiudi_Click);
    // Has to follow the connections: Form_Load ticks a store box and relies on Check1_Click to
    // bring the other boxes and the number kinds into line. The timer starts last, when the texts
    // and formats it looks at are in place.
    Form_Load();
    TimerValid->start();
}

void frmIE::InitLang()
{
    setWindowTitle(Txt(127));
    TABIE->setTabText(0, Txt(151));
    TABIE->setTabText(1, Txt(152));
    Frame2->setTitle(Txt(153));
    Frame1->setTitle(Txt(153));
    // Both lists stay silent until the end of this method. Otherwise refilling them would run the
    // format handlers, and the export one would empty the path box.
    const QSignalBlocker blockImport(cmbImpRub);
    const QSignalBlocker blockExport(cmbEspRub);
    cmbImpRub->clear();
    // The order of the items is the format number used everywhere else: 1 is vCard and 2 is LDIF
    // on both pages, and export adds 3. Moving an item means changing pathCaption, pBrowse_Click
    // and pGo_Click too.
    cmbImpRub->addItems({Txt(154), Txt(155), Txt(156)});
    // Filling an empty combo box selects its first item; -1 takes that back, so the go button
    // stays off until the user picks a format.
    cmbImpRub->setCurrentIndex(-1);
    cmbEspRub->clear();
    cmbEspRub->addItems({Txt(154), Txt(155), Txt(157), Txt(158)});
    cmbEspRub->setCurrentIndex(-1);
    Label4->setText(Txt(159));
    optImpRubAll->setText(Txt(160));
    optImpRubSync->setText(Txt(161));
    Frame7->setTitle(Txt(35));
    Frame5->setTitle(Txt(35));
    Label3->setText(Txt(162));
    Label2->setText(Txt(168));
    const int stores[5] = {36, 37, 38, 40, 131};
    for (int i = 0; i < 5; ++i) {
        opt1[i]->setText(Txt(stores[i]));
        Check1[i]->setText(Txt(stores[i]));
    }
    Check1[6]->setText(Txt(169));
    Frame8->setTitle(Txt(163));
    Frame6->setTitle(Txt(163));
    pGo[0]->setText(Txt(164));
    pGo[1]->setText(Txt(170));
    Label1->setText(Txt(165));
    chkNum[0]->setText(Txt(166));
    chkNum[1]->setText(Txt(136));
    chkNum[2]->setText(Txt(167));
    pChiudi->setText(Txt(560));
}

void frmIE::Form_Load()
{
    InitLang();
    if (!Modulo1::HasAddressBook()) {
        opt1[4]->setEnabled(false);
        Check1[4]->setEnabled(false);
    }
    // Store 2 depends on HasPhonePhonebook on both pages, as store 4 above does on HasAddressBook.
    const bool phone = Modulo1::HasPhonePhonebook();
    opt1[2]->setEnabled(phone);
    Check1[2]->setEnabled(phone);
    frmMain *main = Forms::slot<frmMain>().data();
    if (main && main->List1->topLevelItemCount() > 0 && !main->List1->selectedItems().isEmpty())
        Check1[6]->setEnabled(true);
    const QString key = main ? main->selectedKey() : QString();
    // Each key gives the export box to tick and the import option to choose. An option of -1 marks
    // a store that is disabled as a destination, so the default, option 0, stays: "RUB_SIMSP"
    // ticks box 1 and leaves option 0.
    const struct { const char *key; int box; int option; } starts[] = {
        {"RUB_SIM", 0, 0}, {"RUB_SIMSP", 1, -1}, {"RUB_TEL", 2, 2}, {"RUB_PER", 3, -1}, {"RUB_MMC", 4, 4},
    };
    bool known = false;
    for (const auto &s : starts) {
        if (key != QLatin1String(s.key))
            continue;
        known = true;
        // The starting box is remembered as text, and Check1_Click returns to it when box 6 is
        // ticked. It is set before the tick below, which already runs that handler.
        tag_ = QString::number(s.box);
        Check1[s.box]->setChecked(true);
        if (s.option >= 0)
            opt1[s.option]->setChecked(true);
    }
    // Overrides the enabling above: rows may be selected in the main list, but with a key outside
    // the table there is no starting store they could belong to.
    if (!known)
        Check1[6]->setEnabled(false);
    TABIE_Click();
    if (main)
        Modulo1::CenterForm(this, main);
}

// Runs at each tab change and once from Form_Load. It does not call itself in a loop, since
// setting the page that is already current emits no further change.
void frmIE::TABIE_Click()
{
    // The tab widget shows the page of the selected tab and hides the other.
    TABIE->setCurrentWidget(box[TABIE->tabBar()->tabData(TABIE->currentIndex()).toString() == u"espRub" ? 1 : 0]);
}

// Keeps the store boxes consistent: boxes 0 to 3 may be combined, 4 stands alone, and 6 narrows
// the export to the starting store. The setChecked calls here run this handler again for each box
// that really changes; this ends because unticking one of 0 to 3 does nothing more.
void frmIE::Check1_Click(int index)
{
    const bool ticked = Check1[index]->isChecked();
    if (index >= 0 && index <= 3) {
        if (ticked)
            Check1[4]->setChecked(false);
    } else if (index == 4) {
        if (ticked) {
            for (int i = 0; i <= 3; ++i)
                Check1[i]->setChecked(false);
            // With box 4 the number kinds do not apply, so they are cleared and greyed. Unticking
            // it, also through a tick on 0 to 3, ticks all three again, whatever the user had
            // chosen before.
            for (QCheckBox *kind : chkNum) {
                kind->setChecked(false);
                kind->setEnabled(false);
            }
        } else {
            for (QCheckBox *kind : chkNum) {
                kind->setEnabled(true);
                kind->setChecked(true);
            }
        }
    } else if (index == 6) {
        for (int i = 0; i <= 4; ++i)
            Check1[i]->setEnabled(!ticked);
        // With tag_ "2", boxes 0, 1, 3 and 4 are unticked and box 2 is ticked again below, even if
        // the user had cleared it. A disabled box can still be ticked from code.
        for (int i = 0; i <= 4; ++i)
            if (QString::number(i) != tag_)
                Check1[i]->setChecked(false);
        // An empty tag_ fails the conversion, and then no store is ticked.
        bool ok = false;
        const int start = tag_.toInt(&ok);
        if (ok && start >= 0 && start <= 4)
            Check1[start]->setChecked(true);
    }
}

void frmIE::cmbImpRub_Click()
{
    // The path typed stays when the new format can read it: every format
    // reads a file, the vCard format a folder too; a folder typed for the
    // vCard format goes when another format is chosen.
    if (cmbImpRub->currentIndex() != 1 && QFileInfo(txtFile[0]->text()).isDir())
        txtFile[0]->clear();
    pathCaption(0);
}

void frmIE::cmbEspRub_Click()
{
    // Unlike the import path, this one goes at every change of format, so a name made for one
    // format is not reused for another. The go button stays off until a new path is given.
    txtFile[1]->clear();
    pathCaption(1);
}

void frmIE::pathCaption(int index)
{
    // The vCard format takes a ".vcf" file or a folder; the others a file.
    const bool vCard = (index == 0 ? cmbImpRub : cmbEspRub)->currentIndex() == 1;
    (index == 0 ? Frame8 : Frame6)->setTitle(Txt(vCard ? 763 : 163));
}

void frmIE::pBrowse_Click(int index)
{
    const int format = (index == 0 ? cmbImpRub : cmbEspRub)->currentIndex();
    const QString folder = AppPaths::programFolder();
    if (format == 1) {
        // The vCard form is a ".vcf" file or a folder: the chooser takes
        // either, from the path typed (else the program folder); Cancel
        // keeps the path.
        Prompts::FileRequest request;
        request.save = index == 1;
        request.title = Txt(index == 0 ? 130 : 124);
        request.start = txtFile[index]->text().isEmpty() ? folder : txtFile[index]->text();
        request.filter = Txt(155) + QStringLiteral(" (*.vcf)");
        request.folderToo = true;
        const QString chosen = Prompts::current().chooseFile(request).path;
        if (!chosen.isEmpty())
            txtFile[index]->setText(chosen);
        return;
    }
    // Without a format there is no filter or extension to offer, so the button does nothing.
    if (format < 0)
        return;
    // On either page only format 2 is LDIF; formats 0 and 3 are both CSV and share filter and
    // extension.
    const bool ldif = format == 2;
    const QString filter = Prompts::qtFilter(Txt(ldif ? 126 : 125));
    const QString extension = ldif ? QStringLiteral(".ldif") : QStringLiteral(".csv");
    const QString chosen = index == 0 ? Prompts::current().openFileName(Txt(130), folder, filter)
                                      : Prompts::current().saveFileName(Txt(124), folder, filter);
    if (!chosen.isEmpty())
        txtFile[index]->setText(withExtension(chosen, extension));
}

// Only the visible page is checked. Polling spares a connection from every widget that counts, at
// the price of a button that can lag by one interval.
void frmIE::TimerValid_Timer()
{
    if (TABIE->currentIndex() == 0) {
        pGo[0]->setEnabled(!txtFile[0]->text().isEmpty() && cmbImpRub->currentIndex() >= 0);
        return;
    }
    const bool anyKind = chkNum[0]->isChecked() || chkNum[1]->isChecked() || chkNum[2]->isChecked();
    bool anyStore = false;
    for (int i : {0, 1, 2, 3, 4, 6})
        anyStore = anyStore || Check1[i]->isChecked();
    // Box 4 is accepted without a number kind because ticking it clears all three; without this
    // exception an export of that store alone could never start.
    pGo[1]->setEnabled(!txtFile[1]->text().isEmpty() && cmbEspRub->currentIndex() >= 0
                       && (anyKind || Check1[4]->isChecked()) && anyStore);
}

// The buttons share a parent, so Qt keeps one checked at a time. The constructor checks the first,
// which leaves -1 as a fallback.
int frmIE::importDestination() const
{
    for (int i = 0; i < 5; ++i)
        if (opt1[i]->isChecked())
            return i;
    return -1;
}

// Reads the widgets afresh at each call. pGo_Click uses it once for the writer and again for the
// notices, so the choices must not change in between.
ImportExport::ExportRequest frmIE::exportRequest() const
{
    ImportExport::ExportRequest r;
    r.path = txtFile[1]->text();
    for (int i = 0; i < 4; ++i)
        r.memories[i] = Check1[i]->isChecked();
    r.addressBook = Check1[4]->isChecked();
    r.onlySelected = Check1[6]->isChecked();
    r.home = chkNum[0]->isChecked();
    r.mobile = chkNum[1]->isChecked();
    r.work = chkNum[2]->isChecked();
    r.appName = Modulo1::AppNameOf(PhoneModel);
    r.irmc = Modulo1::UsesIrMC();
    if (r.onlySelected)
        if (frmMain *main = Forms::slot<frmMain>().data())
            for (int i = 0; i < main->List1->topLevelItemCount(); ++i) {
                // The rows are taken in list order, not in the order they were selected, and
                // column 2 is left out. Without a main window the list stays empty.
                const QTreeWidgetItem *row = main->List1->topLevelItem(i);
                if (row->isSelected())
                    r.selectedRows.append({row->text(0), row->text(1), row->text(3)});
            }
    return r;
}

bool frmIE::runExport(bool (*writer)(const ImportExport::ExportRequest &, QString *))
{
    return writer(exportRequest(), &exportError_);
}

bool frmIE::EsportaRubricaOutlookExpress()
{
    return runExport(&ImportExport::ExportOutlookExpressCsv);
}

bool frmIE::EsportaRubricaVCard()
{
    // This writer hands back a list of entries and not an error text, so it cannot go through
    // runExport.
    return ImportExport::ExportVCardFolder(exportRequest(), &unwritten_);
}

bool frmIE::EsportaRubricaNetscape()
{
    return runExport(&ImportExport::ExportNetscapeLdif);
}

bool frmIE::EsportaRubricaPalmDesktop()
{
    return runExport(&ImportExport::ExportPalmDesktopCsv);
}

void frmIE::pGo_Click(int index)
{
    if (index == 0) {
        // Destination 4 has an import window of its own; the other four share one.
        if (!opt1[4]->isChecked())
            frmImpRub::ShowModal(this);
        else
            frmImpRubInd::ShowModal(this);
        return;
    }
    bool done = false;
    // What an earlier export left behind has to go before the writer runs, or its losses, names
    // and error would be told again under this one.
    CodePageLosses::Clear();
    unwritten_.clear();
    exportError_.clear();
    switch (cmbEspRub->currentIndex()) {
    case 0: done = EsportaRubricaOutlookExpress(); break;
    case 1: done = EsportaRubricaVCard(); break;
    case 2: done = EsportaRubricaNetscape(); break;
    case 3: done = EsportaRubricaPalmDesktop(); break;
    default: return;
    }
    // A written file whose code page lost characters of some entries says
    // so; the entries whose files could not be written are named.
    // An Outlook Express file names the entries whose ";" became a blank.
    const QString losses = done ? CodePageLosses::Notice() : QString();
    // The notices are asked for only after a successful export, so a failure message never lists
    // details of a file that was not written.
    const QString semicolons =
        done && cmbEspRub->currentIndex() == 0 ? ImportExport::outlookExpressSemicolonsNotice() : QString();
    // The contacts' fields the file has no place for are named.
    QString notWritten;
    if (done && cmbEspRub->currentIndex() == 0)
        notWritten = ImportExport::outlookExpressFieldsNotWritten(exportRequest());
    else if (done && cmbEspRub->currentIndex() == 3)
        notWritten = ImportExport::palmDesktopFieldsNotWritten(exportRequest());
    else if (done)
        notWritten = ImportExport::undatedBirthdaysNotWritten(exportRequest());
    // A file not written says why, as an error.
    QString text = Txt(done ? 128 : 129);
    if (!done && !exportError_.isEmpty())
        text += QStringLiteral("\r\n\r\n") + exportError_;
    for (const QString &notice : {losses, semicolons, notWritten})
        if (!notice.isEmpty())
            text += QStringLiteral("\r\n\r\n") + notice;
    if (!unwritten_.isEmpty()) {
        // Only the first MaxNamedEntries names are shown, so a long list does not overgrow the
        // message; "..." is added only when at least one name was cut.
        QStringList shown = unwritten_.mid(0, MaxNamedEntries);
        if (unwritten_.size() > MaxNamedEntries)
            shown << QStringLiteral("...");
        text += QStringLiteral("\r\n\r\n") + Txt(765) + QStringLiteral("\r\n") + shown.join(QStringLiteral("\r\n"));
    }
    // A failure is critical whatever else is told; a written file with any of the three notices is
    // a warning, and one with none of them is plain information.
    const Prompts::Icon icon = !done ? Prompts::Icon::Critical
                             : losses.isEmpty() && semicolons.isEmpty() && notWritten.isEmpty() ? Prompts::Icon::Information
                                                                                                : Prompts::Icon::Warning;
    Prompts::MsgBox(text, Prompts::Buttons::Ok, icon, Modulo1::AppNameOf(PhoneModel));
}

void frmIE::pChiudi_Click()
{
    // No member may be used once the close has been carried out, since it deletes the window.
    close();
}
