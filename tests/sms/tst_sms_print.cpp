// The main window's SMS printout, offscreen: three of fifty received
// messages selected are printed into a PDF file whose text pdftotext
// (poppler-utils) reads back; the messages in between are not printed; the
// progress bar is hidden again, the window enabled, and the detail box
// shows the current message alone again. A cancelled print dialog prints
// nothing.

#include "core/model_tables.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "platform/ui/printer_chooser.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_tables.h"
#include "sms_view_data.h"
#include "test_support.h"

#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

namespace {

QString messageText(int slot)
{
    // Two digits with a zero fill: slot 3 gives "Message number 03 of the printout". The words
    // after the number keep one slot's text from being part of another's, which the contains()
    // checks rely on.
    return QStringLiteral("Message number %1 of the printout").arg(slot, 2, 10, QLatin1Char('0'));
}

} // namespace

class tst_sms_print : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // Fills slots 1 to 50 before the window loads, then opens the received folder. The caller does
    // not own the window: cleanup() deletes it.
    frmMain *receivedFolder()
    {
        for (int slot = 1; slot <= 50; ++slot)
            SmsViewData::put(slot, SmsViewData::message(messageText(slot), 1));
        SmsViewData::tableRead(50, 0);
        frmMain *w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        w->show();
        w->Espandi(QStringLiteral("SMS_IN"));
        quint8 code = 0;
        w->ShowSMS(code);
        return w;
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
        Connected = false;
        PhoneModel = 5;
        PbLoaded[0] = true;
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }
    void cleanup()
    {
        // The installed choosers capture locals of the test by reference, so none may stay behind
        // once the test has returned.
        PrinterChooser::install({});
        // A skipped test never gets as far as building the window.
        if (Forms::isLoaded<frmMain>())
            delete Forms::instance<frmMain>();
        prompts.reset();
    }

    void threeOfFiftyRows();
    void cancelledDialogPrintsNothing();
};

void tst_sms_print::threeOfFiftyRows()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    frmMain *w = receivedFolder();
    QCOMPARE(w->List1->topLevelItemCount(), 50);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sms.pdf"));
    // Starts as true so that the check below fails if the chooser is never called.
    bool offeredSelection = true;
    PrinterChooser::install([&](QWidget *, bool selection) {
        offeredSelection = selection;
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    QTreeWidgetItem *current = w->List1->topLevelItem(17);
    w->List1->setCurrentItem(current);
    w->ShowSMSTxt(current->text(0).toInt(), false);
    // Moving the cursor without keeping the anchor leaves no text selected in the detail box, so
    // the chooser should be told there is no selection to offer.
    w->txtSMS->moveCursor(QTextCursor::End);
    QList<int> printed;
    // Setting the current item can also select it. Clearing first leaves exactly the rows of the
    // loop selected.
    w->List1->clearSelection();
    for (int row : {3, 17, 42}) {
        QTreeWidgetItem *item = w->List1->topLevelItem(row);
        item->setSelected(true);
        // Column 0 holds the slot number. The slots are kept in row order, which the order checks
        // below use.
        printed << item->text(0).toInt();
    }

    w->runCommand(Shell::command(Command::StampaSMS));

    QVERIFY(!offeredSelection);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Compares both ways: a selected message missing from the PDF fails, and so does an unselected
    // one found in it.
    for (int slot = 1; slot <= 50; ++slot)
        QCOMPARE(text.contains(messageText(slot)), printed.contains(slot));
    QVERIFY(text.indexOf(messageText(printed[0])) < text.indexOf(messageText(printed[1])));
    QVERIFY(text.indexOf(messageText(printed[1])) < text.indexOf(messageText(printed[2])));
    QVERIFY(w->isEnabled());
    QVERIFY(!w->PBarMain->isVisible());
    // Rows count from zero here and the bar from one: row 42 gives 43.
    QCOMPARE(w->PBarMain->value(), 43);   // the last printed row
    QVERIFY(w->txtSMS->isVisible());
    QVERIFY(w->txtSMS->toPlainText().contains(messageText(current->text(0).toInt())));
    // A count of one also catches other printed messages left in the box, which contains() alone
    // would miss.
    QCOMPARE(w->txtSMS->toPlainText().count(QStringLiteral("of the printout")), 1);
}

void tst_sms_print::cancelledDialogPrintsNothing()
{
    frmMain *w = receivedFolder();
    int asked = 0;
    PrinterChooser::install([&](QWidget *, bool) {
        ++asked;
        // A null printer stands for the cancelled dialog.
        return std::unique_ptr<QPrinter>();
    });
    QTreeWidgetItem *current = w->List1->topLevelItem(5);
    w->List1->setCurrentItem(current);
    w->ShowSMSTxt(current->text(0).toInt(), false);
    QTextCursor all = w->txtSMS->textCursor();
    // Here the whole text is selected when the command runs, unlike in the test above.
    all.select(QTextCursor::Document);
    w->txtSMS->setTextCursor(all);

    w->runCommand(Shell::command(Command::StampaSMS));

    // Without this, a command that did nothing at all would pass the checks that follow.
    QCOMPARE(asked, 1);
    QVERIFY(w->isEnabled());
    QVERIFY(!w->PBarMain->isVisible());
    QCOMPARE(w->txtSMS->toPlainText().count(QStringLiteral("of the printout")), 1);
    QVERIFY(w->txtSMS->toPlainText().contains(messageText(current->text(0).toInt())));
}

QTEST_MAIN(tst_sms_print)
#include "tst_sms_print.moc"
