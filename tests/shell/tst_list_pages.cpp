// The lists of the main window as a new user meets them: the phonebook,
// SMS and archive pages of every model in every language, with Greek
// names, numbers of 33 digits and a long message, in a window of the size
// it first opens with.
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
        for (int model = 0; model < ModelCount; ++model) {
            if (PhoneModelList.at(model) == QLatin1String("A50") || PhoneModelList.at(model) == QLatin1String("C62"))
                continue; // not served
            for (int language : kLanguages)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(PhoneModelList.at(model), languageName(language))))
                    << model << language;
        }
    }

    // The phonebook, SMS and archive pages of every model in every
    // language, each as on a first visit (no widths kept from an earlier
    // one) in a window of the size it first opens with, the row of the
    // longest name clicked: no text cut where the list has room for it, none
    // touching the next column, no column pushing the others out of sight,
    // no status text under the progress bar.
    void listPages()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        frmMain *w = TestSupport::showMainWindow(quint8(model), language);
        w->resize(820, 580); // the size the window first opens with
        w->D25Tree->expandAll();
        QTest::qWait(20);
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
            faults << withPlace(TestSupport::cutTextsOf(w), QStringLiteral("page of ") + key);
        }
        QVERIFY2(noFaults(faults), "texts cut or pushed away, listed above");
    }

};

QTEST_MAIN(TestListPages)
#include "tst_list_pages.moc"
