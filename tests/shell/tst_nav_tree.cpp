// The navigation tree's node set per model, its archive folder nodes and its
// caller-group nodes, built without any window.
#include "core/model_tables.h"
#include "shell/archive_tree_nodes.h"
#include "shell/nav_nodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets just the three fields that decide whether a node is accepted and where it hangs; pictures
// and tag stay at their defaults.
NavNode plainNode(const char *key, const char *parent, const char *caption)
{
    NavNode n;
    n.key = QString::fromLatin1(key);
    n.parent = QString::fromLatin1(parent);
    n.caption = QString::fromLatin1(caption);
    return n;
}

// Stands in for the language table: the caption shows which text number was asked for, so "T35"
// proves that text 35 was used, whatever the language.
QString fakeText(int key) { return QStringLiteral("T%1").arg(key); }

// The smallest input that builds a tree. Caller groups, archive folder and phone connection are
// left out, and a test adds the one it needs.
NavTreeInputs inputsFor(quint8 model)
{
    NavTreeInputs in;
    in.model = model;
    in.text = fakeText;
    return in;
}

// Groups 0 to 8 with a separate number range for each field, so that a mixed-up field shows at
// once: group 3 has the pictures 83 and 93.
QList<CallerGroupNode> nineGroups()
{
    QList<CallerGroupNode> groups;
    for (int n = 0; n <= 8; ++n)
        groups.append(CallerGroupNode{QStringLiteral("Group %1").arg(n), 80 + n, 90 + n, 31 + n});
    return groups;
}

// The optional nodes (present only on some models) that a tree holds.
QStringList optionalKeys(const NavNodeList &nodes)
{
    static const QStringList optional = {"RUB_MMC", "RUB_TEL", "RUB_GRP", "RUB_ROS", "ORG", "ORG_APP", "ORG_ATT",
                                         "ORG_NOT", "SMS_MMC", "CAL", "MEL", "FLEX"};
    QStringList present;
    // The result follows the order of the list above, not that of the tree, so the expected rows
    // must be written in this order too.
    for (const QString &key : optional)
        if (nodes.contains(key))
            present.append(key);
    return present;
}

// Returns direct children only, in the order in which the tree holds them.
QStringList childrenOf(const NavNodeList &nodes, const QString &parent)
{
    QStringList keys;
    for (const NavNode &n : nodes.nodes())
        if (n.parent == parent)
            keys.append(n.key);
    return keys;
}

} // namespace

// Each tree test fills a NavTreeInputs, lets Shell::buildNavTree turn it into a flat NavNodeList
// and examines keys, parents and order there. Nodes refer to their parent by key, and the list
// takes a node only after its parent, so the order of building is part of what is tested. The last
// two tests work on a node list directly.
class TestNavTree : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModelTables::resetForTests(); }

    // Some nodes exclude each other in these rows: a model has either RUB_GRP or RUB_ROS, and
    // either MEL or FLEX. SMS_MMC comes with FLEX. A model that is not supported still gets a
    // tree, with RUB_ROS and MEL as its optional nodes.
    void optionalNodesPerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("expected");
        const QStringList org = {"ORG", "ORG_APP", "ORG_ATT", "ORG_NOT"};
        QTest::newRow("D25") << 0 << QStringList{"RUB_TEL", "RUB_ROS", "CAL", "MEL"};
        QTest::newRow("S45") << 5 << QStringList{"RUB_MMC", "RUB_TEL", "RUB_ROS", "CAL", "MEL"};
        QTest::newRow("C45") << 7 << QStringList{"RUB_TEL", "RUB_GRP", "CAL", "MEL"};
        QTest::newRow("C55") << 10 << QStringList{"RUB_TEL", "RUB_GRP", "CAL", "MEL"};
        QTest::newRow("S55") << 11 << QStringList{"RUB_MMC", "RUB_ROS"} + org + QStringList{"SMS_MMC", "FLEX"};
        QTest::newRow("C60") << 14 << QStringList{"RUB_TEL", "RUB_GRP", "SMS_MMC", "FLEX"};
        QTest::newRow("MC60") << 16 << QStringList{"RUB_TEL", "RUB_GRP", "SMS_MMC", "CAL", "FLEX"};
        QTest::newRow("CF62") << 17 << QStringList{"RUB_MMC", "RUB_ROS"} + org + QStringList{"SMS_MMC", "CAL", "FLEX"};
        QTest::newRow("C65") << 19 << QStringList{"RUB_ROS", "SMS_MMC", "FLEX"};
        QTest::newRow("S65") << 22 << QStringList{"RUB_MMC", "RUB_ROS"} + org + QStringList{"SMS_MMC", "FLEX"};
        QTest::newRow("A50 from config") << 9 << QStringList{"RUB_ROS", "MEL"};
        QTest::newRow("not supported") << 255 << QStringList{"RUB_ROS", "MEL"};
    }
    void optionalNodesPerModel()
    {
        QFETCH(int, model);
        QFETCH(QStringList, expected);
        const NavNodeList nodes = Shell::buildNavTree(inputsFor(quint8(model)));
        // Compares the whole set, so a node too many fails just as a missing one does.
        QCOMPARE(optionalKeys(nodes), expected);
        // The nodes every model has, in the order they are added.
        for (const char *key : {"D25", "ALIM", "RETE", "RUB", "RUB_SIM", "RUB_SIMSP", "RUB_PER", "SMS", "SMS_IN",
                                "SMS_OUT", "SMS_NOOUT", "SMS_ARC", "LIST", "LIST_RC", "LIST_MC", "LIST_LD", "TRASF",
                                "TRASF0", "TRASF1", "TRASF2", "TRASF3", "BLOCK", "ORA", "LOGO"})
            QVERIFY2(nodes.contains(QString::fromLatin1(key)), key);
        // FLEX is added after LOGO, so the end of the tree depends on whether the model has it.
        QCOMPARE(nodes.lastKey(), expected.contains("FLEX") ? QStringLiteral("FLEX") : QStringLiteral("LOGO"));
        // The root comes first and has no parent. Its key is "D25" for every model, not the name
        // of the model that is connected.
        QCOMPARE(nodes.nodes().first().key, QStringLiteral("D25"));
        QVERIFY(nodes.nodes().first().parent.isEmpty());
    }

    void fixedNodesCarryTheirPicturesCaptionsAndTags()
    {
        // Model 11 is used because its tree holds RUB_MMC, RUB_ROS, ORG, SMS_MMC and FLEX
        // together. The FLEX caption is a fixed word and not a numbered text. The three SIM
        // folders share one tag, while SMS_MMC and SMS_ARC have their own.
        const NavNodeList nodes = Shell::buildNavTree(inputsFor(11));
        struct Row { const char *key; const char *parent; QString caption; int image, selected, expanded; const char *tag; };
        const Row rows[] = {
            {"D25", "", "T32", 28, 0, 0, ""},
            {"RUB", "D25", "T35", 13, 0, 6, ""},
            {"RUB_MMC", "RUB", "T131", 2, 4, 0, ""},
            {"RUB_ROS", "RUB", "T39", 3, 5, 0, ""},
            {"ORG", "D25", "T840", 103, 0, 103, ""},
            {"SMS", "D25", "T41", 15, 0, 14, ""},
            {"SMS_IN", "SMS", "T42", 2, 4, 0, "SMS_SIM"},
            {"SMS_OUT", "SMS", "T43", 2, 4, 0, "SMS_SIM"},
            {"SMS_NOOUT", "SMS", "T44", 2, 4, 0, "SMS_SIM"},
            {"SMS_MMC", "SMS", "T212", 95, 96, 96, "SMS_MMC"},
            {"SMS_ARC", "SMS", "T45", 68, 69, 69, "SMS_ARC"},
            {"TRASF3", "TRASF", "T59", 2, 0, 0, ""},
            {"FLEX", "D25", "Flexmemory", 133, 0, 0, ""},
        };
        for (const Row &r : rows) {
            const NavNode *n = nodes.find(QString::fromLatin1(r.key));
            // QVERIFY2 leaves the test when the node is missing, so the pointer is not followed
            // when null.
            QVERIFY2(n, r.key);
            QCOMPARE(n->parent, QString::fromLatin1(r.parent));
            QCOMPARE(n->caption, r.caption);
            QCOMPARE(n->image, r.image);
            QCOMPARE(n->selectedImage, r.selected);
            QCOMPARE(n->expandedImage, r.expanded);
            QCOMPARE(n->tag, QString::fromLatin1(r.tag));
        }
    }

    // Phonebook groups count from 1, up to 4 or 8 depending on the model, while address-book
    // groups include group 0 and use another key prefix. Model 5 has the address-book node but
    // must get no groups, although the table is supplied.
    void callerGroupNodes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("C45: four phonebook groups") << 7 << "RUB_GRP"
                                                   << QStringList{"RUB_GRP1", "RUB_GRP2", "RUB_GRP3", "RUB_GRP4"};
        QStringList eight;
        for (int n = 1; n <= 8; ++n)
            eight << QStringLiteral("RUB_GRP%1").arg(n);
        QTest::newRow("C55: eight phonebook groups") << 10 << "RUB_GRP" << eight;
        QStringList nine;
        for (int n = 0; n <= 8; ++n)
            nine << QStringLiteral("RUBMMC_GRP%1").arg(n);
        QTest::newRow("S55: nine address-book groups") << 11 << "RUB_MMC" << nine;
        QTest::newRow("S45: address book without groups") << 5 << "RUB_MMC" << QStringList{};
    }
    void callerGroupNodes()
    {
        QFETCH(int, model);
        QFETCH(QString, parent);
        QFETCH(QStringList, children);
        NavTreeInputs in = inputsFor(quint8(model));
        in.callerGroups = nineGroups();
        const NavNodeList nodes = Shell::buildNavTree(in);
        QCOMPARE(childrenOf(nodes, parent), children);
        for (const QString &key : children) {
            // The last digit of the key is the index into nineGroups(); one digit is enough
            // because the groups end at 8. RUB_GRP3 must therefore show "Group 3" with pictures 83
            // and 93.
            const int n = key.right(1).toInt();
            const NavNode *node = nodes.find(key);
            QCOMPARE(node->caption, QStringLiteral("Group %1").arg(n));
            QCOMPARE(node->image, 80 + n);
            QCOMPARE(node->selectedImage, 90 + n);
        }
        // Without the caller-group table no group node can be made.
        QCOMPARE(childrenOf(Shell::buildNavTree(inputsFor(quint8(model))), parent), QStringList{});
    }

    // Model 10 has no RUB_MMC node and model 5 has one. The flag starts as true and is then false
    // before the second build, so both calls have to write it and neither can pass by leaving it
    // alone.
    void detailToggleGoesDownWithTheAddressBookNode()
    {
        bool pressed = true;
        Shell::buildNavTree(inputsFor(10), &pressed);
        QVERIFY(!pressed);
        Shell::buildNavTree(inputsFor(5), &pressed);
        QVERIFY(pressed);
    }

    void diskArchiveFoldersBecomeNodes()
    {
        QTemporaryDir arc;
        QVERIFY(arc.isValid());
        // "a\\b" cannot be a level of a key: no node (the loader lists it).
        for (const char *sub : {"in", "out", "Work/Old", "Alpha", "in/a\\b"})
            QVERIFY(QDir(arc.path()).mkpath(QString::fromLatin1(sub)));
        // A plain file inside an archive folder must not turn into a node.
        QFile file(arc.filePath("Work/not-a-folder.smi"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A link back to the archive must not make the build recurse.
        QVERIFY(QFile::link(arc.path(), arc.filePath("Work/loop")));

        // A folder's key is its path below the archive with a backslash before each level, and its
        // parent is the key one level up: "\Work\Old" hangs under "\Work", and "\Work" under
        // SMS_ARC. The folders "in" and "out" get translated captions and their own pictures.
        NavTreeInputs in = inputsFor(5);
        in.smsArcDir = arc.path();
        const NavNodeList nodes = Shell::buildNavTree(in);
        struct Row { const char *key; const char *parent; const char *caption; int image; };
        const Row rows[] = {
            {"\\Alpha", "SMS_ARC", "Alpha", 68},
            {"\\in", "SMS_ARC", "T42", 70},
            {"\\out", "SMS_ARC", "T43", 72},
            {"\\Work", "SMS_ARC", "Work", 68},
            {"\\Work\\Old", "\\Work", "Old", 68},
        };
        QStringList archiveKeys;
        // The archive root carries the same tag as its folders, so it is left out by its key.
        for (const NavNode &n : nodes.nodes())
            if (n.tag == u"SMS_ARC" && n.key != u"SMS_ARC")
                archiveKeys << n.key;
        // The order ignores case: with capitals first, "\Work" would come before "\in". A
        // sub-folder follows its parent directly.
        QCOMPARE(archiveKeys, (QStringList{"\\Alpha", "\\in", "\\out", "\\Work", "\\Work\\Old"}));
        for (const Row &r : rows) {
            const NavNode *n = nodes.find(QString::fromLatin1(r.key));
            QVERIFY2(n, r.key);
            QCOMPARE(n->parent, QString::fromLatin1(r.parent));
            QCOMPARE(n->caption, QString::fromLatin1(r.caption));
            QCOMPARE(n->image, r.image);
            // The selected and the expanded picture are both the one after the closed picture, for
            // example 70 and 71 for "in".
            QCOMPARE(n->selectedImage, r.image + 1);
            QCOMPARE(n->expandedImage, r.image + 1);
        }
        // The archive folders come right after their root, before the calendar.
        const QStringList keys = nodes.keys();
        QCOMPARE(keys.indexOf("\\Alpha"), keys.indexOf("SMS_ARC") + 1);
        QCOMPARE(keys.indexOf("CAL"), keys.indexOf("\\Work\\Old") + 1);
    }

    // A folder that does not exist is not an error: the build goes on and the archive node simply
    // has no children.
    void missingArchiveFolderAddsNothing()
    {
        NavTreeInputs in = inputsFor(5);
        in.smsArcDir = QStringLiteral("/nonexistent/marentix/sms");
        const NavNodeList nodes = Shell::buildNavTree(in);
        QCOMPARE(childrenOf(nodes, "SMS_ARC"), QStringList{});
    }

    // Both flags are needed. After a disconnect the loaded flag may still be set, and the folders
    // must disappear all the same.
    void phoneArchiveFoldersOnlyWhileConnectedAndLoaded_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("folders");
        const QStringList all = {"SMS ARCHIVE/Inbox", "SMS ARCHIVE/Inbox/Old", "SMS ARCHIVE/Sent"};
        QTest::newRow("connected and loaded") << true << true << all;
        QTest::newRow("after a disconnect") << false << true << QStringList{};
        QTest::newRow("not loaded") << true << false << QStringList{};
    }
    void phoneArchiveFoldersOnlyWhileConnectedAndLoaded()
    {
        QFETCH(bool, connected);
        QFETCH(bool, loaded);
        QFETCH(QStringList, folders);
        NavTreeInputs in = inputsFor(11);
        in.connected = connected;
        in.flexArchiveLoaded = loaded;
        in.smsArchiveFolder = QStringLiteral("SMS ARCHIVE");
        // Plays the phone: given a full path it returns the bare names one level below. The build
        // joins them with a slash and asks again, until the answer is empty.
        in.listPhoneFolders = [](const QString &folder) {
            if (folder == u"SMS ARCHIVE")
                return QStringList{"Inbox", "Sent"};
            if (folder == u"SMS ARCHIVE/Inbox")
                return QStringList{"Old"};
            return QStringList{};
        };
        const NavNodeList nodes = Shell::buildNavTree(in);
        // The archive node itself belongs to the model and stays without a connection; only the
        // folders below it depend on the flags.
        QVERIFY(nodes.contains("SMS_MMC"));
        QStringList found;
        for (const NavNode &n : nodes.nodes())
            if (n.tag == u"SMS_MMC" && n.key != u"SMS_MMC") {
                found << n.key;
                QCOMPARE(n.caption, n.key.section(u'/', -1));
                QCOMPARE(n.image, 95);
                QCOMPARE(n.selectedImage, 96);
            }
        // Folders are listed depth first, so "Inbox/Old" comes before "Sent".
        QCOMPARE(found, folders);
        // In the rows without folders find() has nothing to return, so the parents are looked up
        // only when folders are expected.
        if (!folders.isEmpty()) {
            QCOMPARE(nodes.find("SMS ARCHIVE/Inbox")->parent, QStringLiteral("SMS_MMC"));
            QCOMPARE(nodes.find("SMS ARCHIVE/Inbox/Old")->parent, QStringLiteral("SMS ARCHIVE/Inbox"));
        }
    }

    void phoneThatListsAFolderInsideItselfCannotHangTheBuild()
    {
        NavNodeList nodes;
        nodes.add(NavNode{"SMS_MMC", "", "Archive", 95, 96, 96, "SMS_MMC"});
        // The lister answers "again" for any path, so the keys keep growing and the check for
        // duplicates never ends the descent. The limit of 5 does: five nodes are added to the one
        // already there, which makes 6.
        Modulo1::FillFlexTree("SMS", nodes, [](const QString &) { return QStringList{"again"}; }, 5);
        QCOMPARE(nodes.size(), 6);
    }

    // A node needs a key that is not empty and not yet used, and its parent must already be in the
    // list unless the parent is empty. A refused node changes nothing: the first "D25" keeps its
    // caption.
    void nodeListRefusesDuplicatesAndOrphans()
    {
        NavNodeList nodes;
        QVERIFY(nodes.add(plainNode("D25", "", "Phone")));
        QVERIFY(!nodes.add(plainNode("D25", "", "again")));
        QVERIFY(!nodes.add(plainNode("X", "missing", "orphan")));
        QVERIFY(!nodes.add(plainNode("", "D25", "no key")));
        QCOMPARE(nodes.keys(), QStringList{"D25"});
        QCOMPARE(nodes.find("D25")->caption, QStringLiteral("Phone"));
    }
};

// Starts a QCoreApplication without any GUI, which is enough because the tree is built as plain
// data.
QTEST_GUILESS_MAIN(TestNavTree)
#include "tst_nav_tree.moc"
