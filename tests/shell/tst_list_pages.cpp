// The lists of the main window as a new user meets them: the phonebook,
// SMS and archive pages of every model in every language, with Greek
// names, numbers of 33 digits and a long message, in a window of the size
// it first opens with; and some of them with the list narrowed by the
// splitter until it scrolls sideways.
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_fixture.h"
#include "window_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using WindowFixture::kLanguages;
using WindowFixture::languageName;
using WindowFixture::noFaults;
using WindowFixture::withPlace;

class TestListPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture::Session> session;

private slots:
    void init() { session = std::make_unique<WindowFixture::Session>(); }
    void cleanup() { session.reset(); }

    void listPages_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("listWidth");
        for (int model = 0; model < ModelCount; ++model) {
            if (PhoneModelList.at(model) == QLatin1String("A50") || PhoneModelList.at(model) == QLatin1String("C62"))
                continue; // not served
            for (int language : kLanguages)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(PhoneModelList.at(model), languageName(language))))
                    << model << language << 0;
        }
        // The list made too narrow for its columns by the splitter: it
        // scrolls sideways, and its last column keeps its own width.
        const std::pair<int, int> narrowed[] = {
            {5, StringTable::English}, {5, StringTable::German}, {22, StringTable::Italian}, {22, StringTable::French}};
        for (const auto &[model, language] : narrowed)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2, the list narrowed").arg(PhoneModelList.at(model), languageName(language))))
                << model << language << 200;
    }

    // The phonebook, SMS and archive pages of every model in every
    // language, each as on a first visit (no widths kept from an earlier
    // one) in a window of the size it first opens with (or with the
    // splitter dragged so that the list is `listWidth` wide), the row of the
    // longest name clicked: no text cut where the list has room for it, none
    // touching the next column, no column pushing the others out of sight,
    // no status text under the progress bar.
    void listPages()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(int, listWidth);
        frmMain *w = TestSupport::showMainWindow(quint8(model), language);
        w->resize(820, 580); // the size the window first opens with
        w->D25Tree->expandAll();
        QTest::qWait(20);
        if (listWidth > 0) {
            // Dragged with the mouse, by as much as the list is to give up.
            const int by = w->List1->width() - listWidth;
            const int y = w->Splitter->height() / 2;
            QTest::mousePress(w->Splitter, Qt::LeftButton, {}, QPoint(0, y));
            QTest::mouseRelease(w->Splitter, Qt::LeftButton, {}, QPoint(by, y));
            QTest::qWait(20);
            QCOMPARE(w->List1->width(), listWidth);
        }
        QStringList keys;
        for (QTreeWidgetItemIterator it(w->D25Tree); *it; ++it)
            if (frmMain::keyOf(*it).startsWith(QLatin1String("RUB")) || frmMain::keyOf(*it).startsWith(QLatin1String("SMS")))
                keys << frmMain::keyOf(*it);
        QVERIFY(keys.size() >= 8);
        QStringList faults;
        for (const QString &key : keys) {
            AppSettings.smsColW = {};
            AppSettings.riColW = {};
            WindowFixture::visitPage(w, key);
            QStringList found = TestSupport::cutTextsOf(w);
            // Narrowed, the list itself is judged (the contact's details
            // beside it have no more room than it leaves them).
            if (listWidth > 0)
                found = found.filter(w->List1->objectName());
            // The last column fills the list only where the columns fit.
            const QHeaderView *header = w->List1->header();
            if (w->List1->isVisible() && header->length() > w->List1->viewport()->width() && header->stretchLastSection())
                found << QStringLiteral("list %1 scrolls sideways (%2 of %3 px) and its last column is set to fill it")
                             .arg(w->List1->objectName())
                             .arg(header->length())
                             .arg(w->List1->viewport()->width());
            faults << withPlace(found, QStringLiteral("page of ") + key);
        }
        QVERIFY2(noFaults(faults), "texts cut or pushed away, listed above");
    }

};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
