// The source tree is built in floors: platform < codecs < core < link < the
// feature subsystems < shell and app. Code without widgets (everything
// outside a "ui" folder) includes only its own floor and the floors below;
// where a lower floor must reach up, it calls through a hook table the
// higher subsystem fills at start. Windows may use any floor, and the
// program's entry (app) starts the windows.

#include "test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every top folder of src/ and its floor. A new folder must be placed here.
const QHash<QString, int> &floors()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("platform"), 0},
        {QStringLiteral("codecs"), 1},
        {QStringLiteral("core"), 2},
        {QStringLiteral("link"), 3},
        {QStringLiteral("startup"), 4},
        {QStringLiteral("phonebook"), 4},
        {QStringLiteral("sms"), 4},
        {QStringLiteral("obex"), 4},
        {QStringLiteral("addressbook"), 4},
        {QStringLiteral("organiser"), 4},
        {QStringLiteral("calls"), 4},
        {QStringLiteral("media"), 4},
        {QStringLiteral("files"), 4},
        {QStringLiteral("outlook"), 4},
        {QStringLiteral("search"), 4},
        {QStringLiteral("printing"), 4},
        {QStringLiteral("shell"), 5},
        {QStringLiteral("app"), 6},
    };
    return table;
}

struct Include {
    QString file;      // relative to src/
    int line = 0;
    QString target;    // as written between the quotes
};

QList<Include> includesOfCodeWithoutWidgets(const QString &srcRoot)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QList<Include> found;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(srcRoot.size() + 1);
        if (relative.split(u'/').contains(QStringLiteral("ui")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch())
                found.append({relative, number, match.captured(1)});
        }
    }
    return found;
}

QString topFolder(const QString &relative)
{
    return relative.section(u'/', 0, 0);
}

} // namespace

class tst_floors : public QObject
{
    Q_OBJECT

private slots:
    void everySourceFolderHasAFloor()
    {
        const QDir src(TestSupport::sourceFile(QStringLiteral("src")));
        QStringList unplaced;
        for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!floors().contains(folder))
                unplaced << folder;
        }
        QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("folders without a floor: ") + unplaced.join(u' ')));
    }

    void codeWithoutWidgetsNeverIncludesAHigherFloor()
    {
        const QString srcRoot = TestSupport::sourceFile(QStringLiteral("src"));
        const QList<Include> includes = includesOfCodeWithoutWidgets(srcRoot);
        QVERIFY(includes.size() > 100);
        QStringList offending;
        for (const Include &inc : includes) {
            const QString target = topFolder(inc.target);
            if (!floors().contains(target) || !QFile::exists(srcRoot + u'/' + inc.target))
                continue; // a header beside it, of the test tree, or of a library
            const int own = floors().value(topFolder(inc.file), -1);
            const bool window = inc.target.split(u'/').contains(QStringLiteral("ui"));
            if ((window && topFolder(inc.file) != u"app") || floors().value(target) > own)
                offending << QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.target);
        }
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(u'\n')));
    }

    void noFileIncludesAWholeQtModule()
    {
        // <QtCore>, <QtWidgets>, <QtTest> and the like pull in every header
        // of the module, which costs seconds for each file compiled: files
        // include the classes they use.
        static const QRegularExpression module(
            QStringLiteral("^\\s*#\\s*include\\s+<(Qt(Core|Gui|Widgets|Test|Network|SerialPort|"
                           "PrintSupport|Multimedia|Svg|Concurrent|Xml|DBus))>"));
        QStringList offending;
        for (const char *folder : {"src", "tests", "explorer_control", "bench"}) {
            const QString root = TestSupport::sourceFile(QString::fromLatin1(folder));
            QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                int number = 0;
                while (!file.atEnd()) {
                    ++number;
                    const auto match = module.match(QString::fromUtf8(file.readLine()));
                    if (match.hasMatch())
                        offending << QStringLiteral("%1:%2 includes <%3>").arg(file.fileName()).arg(number).arg(match.captured(1));
                }
            }
        }
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(u'\n')));
    }

    void theCheckSeesAnOffence()
    {
        // The rule itself, on a made-up tree: a link file that names the
        // SMS table and a codec that names a window are both caught.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&dir](const QString &name, const QByteArray &text) {
            QDir(dir.path()).mkpath(QFileInfo(name).path());
            QFile f(dir.path() + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write(QStringLiteral("sms/sms_table.h"), "");
        write(QStringLiteral("shell/ui/frm_main.h"), "");
        write(QStringLiteral("link/indications.cpp"), "#include \"sms/sms_table.h\"\n");
        write(QStringLiteral("codecs/x.cpp"), "  #  include \"shell/ui/frm_main.h\"\n");
        write(QStringLiteral("sms/ui/frm_sms.cpp"), "#include \"shell/ui/frm_main.h\"\n");
        const QList<Include> includes = includesOfCodeWithoutWidgets(dir.path());
        QCOMPARE(includes.size(), 2); // the window's own include is not looked at
        for (const Include &inc : includes)
            QVERIFY(floors().value(topFolder(inc.target)) > floors().value(topFolder(inc.file)));
    }
};

QTEST_GUILESS_MAIN(tst_floors)
#include "tst_floors.moc"
