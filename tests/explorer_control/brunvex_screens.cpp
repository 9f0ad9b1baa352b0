// brunvex_screens: pictures of the explorer control to look at.
//
// Builds a phone folder of 2 000 files and deep subfolders, hosts the
// control as the program does, and writes PNGs of both display modes in
// English and German into the folder given as the first argument:
// tree-en.png, list-en.png, tree-de.png, list-de.png, and tip-en.png with
// the toolbar's tooltip up. Run offscreen:
//     QT_QPA_PLATFORM=offscreen build/tests/explorer_control/brunvex_screens /tmp/shots

#include "brunvex_test.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>

#include <cstdio>

namespace {

// One language of the pictures. The two QStrings are lists joined with "|", in the form InitLang
// takes: a tip belongs to its button by position, so the empty fifth field ("||") has to stay or
// the file buttons' tips would move up by one.
struct Texts {
    const char *suffix;
    QString tips;
    QString cols;
};

// File numbers have four digits, so name order is number order, and the day stays between 1 and
// 28, which is valid in any month. File 1999, for instance, becomes "File 1999.3gp" with 193903
// bytes, dated 12 August 2005, 07:19; File 0000 is empty.
void buildPhone(const QString &root)
{
    const QStringList kinds{"jpg", "gif", "mid", "txt", "png", "amr", "bmp", "vcf", "jad", "3gp"};
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("%1/Pictures/File %2.%3").arg(root).arg(i, 4, 10, QChar(u'0')).arg(kinds.at(i % kinds.size()));
        BrunvexTest::makeFile(name, qint64(i) * 97 % 250000, QDateTime(QDate(2005, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60)));
    }
    // The path grows by one folder per round and gets a file at that depth, which makes a chain of
    // seven nested folders below /Data.
    QString deep = root + QStringLiteral("/Data");
    for (const char *level : {"Games", "Saved", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}) {
        deep += u'/' + QString::fromLatin1(level);
        BrunvexTest::makeFile(deep + QStringLiteral("/state.dat"), 4096);
    }
    for (const char *folder : {"Sounds", "Videos", "Themes", "Java", "Misc"})
        BrunvexTest::makeFile(root + u'/' + QString::fromLatin1(folder) + QStringLiteral("/readme.txt"), 120);
    BrunvexTest::makeFile(root + QStringLiteral("/Sounds/Ringtone Überraschung.mid"), 3300);
}

// Pending events run first, so that layout and selection changes have reached the widgets before
// they are painted. grab() paints the host with its child widgets, without anything outside them.
// False means the PNG could not be written.
bool shoot(FolderHost &host, const QString &file)
{
    QApplication::processEvents();
    return host.grab().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    QTemporaryDir phone;
    QTemporaryDir local;
    buildPhone(phone.path());
    // Has to come before the first FolderHost, whose constructor already loads the control.
    BrunvexTest::useBuiltLibrary();

    const Texts languages[] = {
        {"en",
         QStringLiteral("Refresh|Reload changed files|New folder|Delete folder||Open file with registered application|"
                        "Rename file|Delete file|Copy file from Flexmemory to computer|Copy file from computer to Flexmemory"),
         QStringLiteral("File|Size|Date")},
        {"de",
         QStringLiteral("Aktualisieren|Geänderte Dateien neu laden|Neuer Ordner|Ordner löschen||Datei mit zugeordnetem "
                        "Programm öffnen|Datei umbenennen|Datei löschen|Datei von Flexmemory auf den Computer kopieren|"
                        "Datei vom Computer auf Flexmemory kopieren"),
         QStringLiteral("Datei|Größe|Datum")},
    };
    int failures = 0;
    for (const Texts &texts : languages) {
        for (const Brunvex::VisMode mode : {Brunvex::modeTreeList, Brunvex::modeListOnly}) {
            FolderHost host(phone.path());
            if (!host.BV) {
                std::fprintf(stderr, "no control: %s\n", qPrintable(host.error));
                return 1;
            }
            host.resize(900, 560);
            host.BV->widget()->setGeometry(0, 0, 900, 560);
            QString tips = texts.tips, cols = texts.cols;
            host.BV->InitLang(tips, cols);
            host.BV->setMode(mode);
            host.BV->setCachePath(local.filePath(QStringLiteral("cache")));
            host.BV->setCache(true);
            host.show();
            QString path = QStringLiteral("/Data/Games/Saved/Level 1/Level 2");
            // The deep folder is visited first because the host then loads the levels on the way,
            // which gives the tree nested nodes to show beside /Pictures.
            host.BV->ChangeDir(path);
            path = QStringLiteral("/Pictures");
            host.BV->ChangeDir(path);
            // The key is the first field of a row line. With too few rows value() gives an empty
            // line, and so an empty key, instead of reading past the end.
            host.selectRow(host.rowLines().value(mode == Brunvex::modeListOnly ? 3 : 2).section(u'|', 0, 0));
            const QString name = QStringLiteral("%1/%2-%3.png")
                                     .arg(out, mode == Brunvex::modeTreeList ? QStringLiteral("tree") : QStringLiteral("list"),
                                          QString::fromLatin1(texts.suffix));
            failures += shoot(host, name) ? 0 : 1;
            std::printf("%s\n", qPrintable(name));
            if (mode == Brunvex::modeTreeList) {
                QToolBar *tb = host.toolbar();
                QWidget *button = tb->widgetForAction(host.button(QStringLiteral("pReadFile")));
                const QPoint middle = button->rect().center();
                // QTest::mouseMove places the cursor; the event sent after it goes straight to the
                // button, so the hover does not depend on the platform delivering a move.
                QTest::mouseMove(button, middle);
                QMouseEvent move(QEvent::MouseMove, middle, button->mapToGlobal(middle), Qt::NoButton, Qt::NoButton, {});
                QCoreApplication::sendEvent(button, &move);
                auto *box = host.BV->widget()->findChild<QWidget *>(QStringLiteral("TIPBox"));
                // Runs the event loop for up to two seconds, as the box appears with a delay. A
                // timeout is reported on stderr, but the picture is still taken and the exit code
                // does not change.
                if (!QTest::qWaitFor([box] { return box->isVisible(); }, 2000))
                    std::fprintf(stderr, "the tooltip box did not show\n");
                const QString tip = QStringLiteral("%1/tip-%2.png").arg(out, QString::fromLatin1(texts.suffix));
                failures += shoot(host, tip) ? 0 : 1;
                std::printf("%s\n", qPrintable(tip));
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
