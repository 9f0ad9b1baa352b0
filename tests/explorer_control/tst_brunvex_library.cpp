// The control library as a host finds and loads it: the registration
// record its self-registration writes and removes, creating the control by
// its ProgID through the record (and the library beside the program when
// there is none), the type library in the plugin's metadata against the
// typed interface and the late-bound calls, the class-factory entry points,
// events bound to handlers by name, and a library that exports nothing but
// its public interface.

#include "brunvex_test.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

// Empties the whole user-scope settings file, not just the Brunvex.Brunvexor group, so a test
// starts with no record at all. Organisation, application, format and scope must match those used
// in the tests below, or another file would be cleared.
void clearRecords()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marentix"), QStringLiteral("Classes"));
    settings.clear();
    // Writes the cleared state to disk now, so that a reader opening the file afterwards finds no
    // old keys.
    settings.sync();
}

// Reads the JSON that was built into the plugin, which QPluginLoader can do without creating the
// plugin's object. If the file is not a Qt plugin the result is an empty object, and the
// comparisons made with it fail on default values.
QJsonObject typeLibrary()
{
    return QPluginLoader(BrunvexTest::libraryFile()).metaData().value(QStringLiteral("MetaData")).toObject();
}

// A host that handles two events, one of them with the wrong parameters.
class PartialHost : public QObject
{
    Q_OBJECT
public:
    // A count rather than a flag, so a handler connected twice would show up as 2.
    int reloads = 0;
public slots:
    // Binding finds this slot by prefix, underscore and event name: "BV" and "FolderReload". It
    // takes no parameters, as the event does.
    void BV_FolderReload() { ++reloads; }
    // This is the handler with the wrong parameters. Its name matches, yet it must not be
    // connected.
    void BV_FileClick(QString, QString, QString) {}
};

} // namespace

// Each private slot is run by Qt Test as a separate case. The cases share the settings file on
// disk and the default server path, so init() sets both up again before each one, and no case may
// rely on what an earlier one left behind.
class tst_brunvex_library : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function. Tests that point the default server path at a
    // nonexistent file do not put it back themselves, so the setup has to be repeated here.
    void init()
    {
        clearRecords();
        BrunvexTest::useBuiltLibrary();
    }

    void registrationWritesAndRemovesTheRecord()
    {
        QString error;
        QVERIFY2(ControlLibrary::RegisterServer(BrunvexTest::libraryFile(), &error), qPrintable(error));
        const ControlLibrary::Registration record = ControlLibrary::Registered(QStringLiteral("Brunvex.Brunvexor"));
        QCOMPARE(record.clsid, QString::fromLatin1(Brunvex::CLSID));
        // The record holds the canonical path, with symbolic links resolved. Comparing with the
        // plain path would fail in a build folder reached through a link.
        QCOMPARE(record.server, QFileInfo(BrunvexTest::libraryFile()).canonicalFilePath());
        QCOMPARE(record.typeLib, QString::fromLatin1(Brunvex::LIBID));
        QCOMPARE(record.version, QStringLiteral("1.0"));
        // Checks the file itself as well as the lookup, since Registered() alone would not show
        // where the record was written.
        QVERIFY(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/Marentix/Classes.ini").isFile());

        // The toolbox picture it names is in the library: 16 by 15, 16 colours.
        const QString toolbox = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marentix"),
                                          QStringLiteral("Classes"))
                                    .value(QStringLiteral("Brunvex.Brunvexor/ToolboxBitmap32"))
                                    .toString();
        // The value has the form "library path,picture path". The part before the first comma must
        // be the registered library, and everything after it is the name QImage opens.
        QCOMPARE(toolbox.section(u',', 0, 0), record.server);
        // A picture that cannot be read gives a null QImage of size 0 by 0, so the size comparison
        // also catches a wrong name.
        const QImage picture(toolbox.section(u',', 1));
        QCOMPARE(picture.size(), QSize(16, 15));
        // colorCount() is 0 for an image without a colour table, so the lower bound requires an
        // indexed picture.
        QVERIFY(picture.colorCount() <= 16 && picture.colorCount() > 0);

        QVERIFY2(ControlLibrary::UnregisterServer(BrunvexTest::libraryFile(), &error), qPrintable(error));
        QVERIFY(ControlLibrary::Registered(QStringLiteral("Brunvex.Brunvexor")).server.isEmpty());
    }

    // Removal depends on the record naming this very library. With another path in InprocServer32
    // the call must report failure and leave the entry as it was.
    void unregisteringLeavesAnotherCopysRecord()
    {
        {
            // The inner block ends the QSettings object before the library is called, and its
            // destructor writes the pending value to the file.
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marentix"), QStringLiteral("Classes"));
            settings.setValue(QStringLiteral("Brunvex.Brunvexor/InprocServer32"), QStringLiteral("/opt/other/libbrunvex.so"));
        }
        QString error;
        QVERIFY(!ControlLibrary::UnregisterServer(BrunvexTest::libraryFile(), &error));
        QCOMPARE(ControlLibrary::Registered(QStringLiteral("Brunvex.Brunvexor")).server,
                 QStringLiteral("/opt/other/libbrunvex.so"));
    }

    // With a record present, the path in it decides which library is loaded.
    void theHostCreatesTheControlByItsProgId()
    {
        QVERIFY(ControlLibrary::RegisterServer(BrunvexTest::libraryFile()));
        // The fallback is made unusable on purpose. If creation still succeeds, the library can
        // only have come from the record.
        ControlLibrary::setDefaultServerPathForTests(QStringLiteral("/nonexistent/libbrunvex.so"));
        QWidget form;
        QString error;
        Brunvex::IBrunvexor *control = ControlLibrary::CreateBrunvexor(&form, &error);
        QVERIFY2(control, qPrintable(error));
        // The form is the control's parent and therefore deletes it. The interface pointer must
        // not be used after the form is gone.
        QCOMPARE(control->widget()->parentWidget(), &form);
        QCOMPARE(control->object(), static_cast<QObject *>(control->widget()));
        QCOMPARE(control->Mode(), Brunvex::modeListOnly);
        QCOMPARE(control->CurrentPath(), QString());
    }

    void withoutARecordTheLibraryBesideTheProgramIsRegistered()
    {
        // Confirms the starting point: with a record left over, the test would pass without ever
        // taking the fallback path.
        QVERIFY(ControlLibrary::Registered(QStringLiteral("Brunvex.Brunvexor")).server.isEmpty());
        QWidget form;
        QString error;
        QVERIFY2(ControlLibrary::CreateBrunvexor(&form, &error), qPrintable(error));
        // Creating the control has a lasting effect here: the record now exists and holds the
        // canonical path, so a later creation can go through it.
        QCOMPARE(ControlLibrary::Registered(QStringLiteral("Brunvex.Brunvexor")).server,
                 QFileInfo(BrunvexTest::libraryFile()).canonicalFilePath());
    }

    // The library path in the record stays valid and only the class id is changed, so the refusal
    // comes from comparing the ids and not from a failed load.
    void aRecordOfAnotherClassMakesNoControl()
    {
        QVERIFY(ControlLibrary::RegisterServer(BrunvexTest::libraryFile()));
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marentix"), QStringLiteral("Classes"));
            settings.setValue(QStringLiteral("Brunvex.Brunvexor/CLSID"), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        }
        QWidget form;
        QString error;
        QVERIFY(!ControlLibrary::CreateBrunvexor(&form, &error));
        // The test looks for this part of the message, so rewording the error text means changing
        // it here too.
        QVERIFY(error.contains(QStringLiteral("not the registered class")));
    }

    void aMissingLibraryMakesNoControl()
    {
        // init() has removed the record, so with this path neither source yields a library. The
        // caller must get a null pointer and a message.
        ControlLibrary::setDefaultServerPathForTests(QStringLiteral("/nonexistent/libbrunvex.so"));
        QWidget form;
        QString error;
        QVERIFY(!ControlLibrary::CreateBrunvexor(&form, &error));
        QVERIFY(!error.isEmpty());
    }

    // Compares three descriptions of the interface: the JSON in the plugin, the constants compiled
    // into this test, and what a live control answers through Invoke(). A member added or
    // renumbered has to be changed in all of them.
    void theTypeLibraryMatchesTheInterface()
    {
        const QJsonObject lib = typeLibrary();
        QCOMPARE(lib.value("ProgID").toString(), QString::fromLatin1(Brunvex::ProgID));
        QCOMPARE(lib.value("CLSID").toString(), QString::fromLatin1(Brunvex::CLSID));
        QCOMPARE(lib.value("TypeLib").toObject().value("LIBID").toString(), QString::fromLatin1(Brunvex::LIBID));
        QCOMPARE(lib.value("TypeLib").toObject().value("Name").toString(), QStringLiteral("Brunvex"));
        QCOMPARE(lib.value("TypeLib").toObject().value("LCID").toInt(), 0x409);
        QCOMPARE(lib.value("Interfaces").toObject().value("_Brunvexor").toObject().value("IID").toString(),
                 QString::fromLatin1(Brunvex::IID_Brunvexor));
        QCOMPARE(lib.value("Interfaces").toObject().value("__Brunvexor").toObject().value("IID").toString(),
                 QString::fromLatin1(Brunvex::DIID_BrunvexorEvents));
        const QJsonObject visMode = lib.value("Enums").toObject().value("VisMode").toObject();
        QCOMPARE(visMode.value("GUID").toString(), QString::fromLatin1(Brunvex::VisModeGUID));
        QCOMPARE(visMode.value("Values").toObject().value("modeListOnly").toInt(), int(Brunvex::modeListOnly));
        QCOMPARE(visMode.value("Values").toObject().value("modeTreeList").toInt(), int(Brunvex::modeTreeList));

        // The expected ids by member name. The equal sizes checked below, together with the lookup
        // of each name, catch a member that is listed on one side only.
        const QHash<QString, int> ids{
            {"CheckButtons", Brunvex::DispId::CheckButtons}, {"CurrentFolder", Brunvex::DispId::CurrentFolder},
            {"CurrentPath", Brunvex::DispId::CurrentPath},   {"LoadFolder", Brunvex::DispId::LoadFolder},
            {"ReloadFolder", Brunvex::DispId::ReloadFolder}, {"FileTypes", Brunvex::DispId::FileTypes},
            {"CachePath", Brunvex::DispId::CachePath},       {"Cache", Brunvex::DispId::Cache},
            {"Reset", Brunvex::DispId::Reset},               {"ActionCallBack", Brunvex::DispId::ActionCallBack},
            {"TempPath", Brunvex::DispId::TempPath},         {"Mode", Brunvex::DispId::Mode},
            {"ChangeDir", Brunvex::DispId::ChangeDir},       {"CurrentFileName", Brunvex::DispId::CurrentFileName},
            {"CurrentFile", Brunvex::DispId::CurrentFile},   {"CurrentFileCache", Brunvex::DispId::CurrentFileCache},
            {"InitLang", Brunvex::DispId::InitLang}};
        const QJsonArray members = lib.value("Members").toArray();
        QCOMPARE(members.size(), ids.size());

        QWidget form;
        Brunvex::IBrunvexor *control = ControlLibrary::CreateBrunvexor(&form);
        QVERIFY(control);
        for (const QJsonValue &value : members) {
            const QJsonObject member = value.toObject();
            const QString name = member.value("Name").toString();
            bool ok = false;
            // The JSON stores the id as hexadecimal text. Parsing it as unsigned also accepts
            // values with the top bit set, which the cast then turns into the int used by
            // Invoke().
            const int dispId = int(member.value("DispId").toString().toUInt(&ok, 16));
            QVERIFY2(ok && ids.contains(name), qPrintable(name));
            QCOMPARE(dispId, ids.value(name));
            // Every member answers a late-bound call of the kinds it has.
            const QString kind = member.value("Kind").toString();
            // Filled with one empty string for each declared parameter of a method; for a property
            // it stays empty.
            QVariantList args;
            if (kind == u"method") {
                const int count = int(member.value("Params").toArray().size());
                for (int i = 0; i < count; ++i)
                    args << QVariant(QString());
                // These two get a folder path and an empty variant in place of the listing,
                // instead of two empty strings.
                if (name == u"LoadFolder" || name == u"ReloadFolder")
                    args = {QStringLiteral("/"), QVariant()};
                // Reset is given a boolean rather than text.
                if (name == u"Reset")
                    args = {false};
                QVERIFY2(control->Invoke(dispId, Brunvex::DispatchKind::Method, args), qPrintable(name));
                // The same id asked for as a property must fail: the kind of call counts, not only
                // the id.
                QVERIFY2(!control->Invoke(dispId, Brunvex::DispatchKind::PropertyGet, args), qPrintable(name));
            } else {
                QVERIFY2(control->Invoke(dispId, Brunvex::DispatchKind::PropertyGet, args), qPrintable(name));
                // The new value has the property's own type: a number for Mode, a boolean for
                // Cache and text for the rest.
                QVariantList value{name == u"Mode" ? QVariant(1) : name == u"Cache" ? QVariant(false) : QVariant(QString())};
                // The put has to succeed exactly when the kind mentions "let". A read-only
                // property that accepted a value would fail here just as a writable one that
                // refused it.
                QCOMPARE(control->Invoke(dispId, Brunvex::DispatchKind::PropertyPut, value), kind.contains(u"let"));
            }
        }
        QVariantList none;
        // An id with no method behind it must be reported as a failure, not silently ignored.
        QVERIFY(!control->Invoke(0x60030000, Brunvex::DispatchKind::Method, none));

        const QJsonArray events = lib.value("Events").toArray();
        QCOMPARE(events.size(), int(std::size(Brunvex::Events)));
        // Events are compared by position, so the JSON array and the Events table must keep the
        // same order.
        for (int i = 0; i < events.size(); ++i) {
            const QJsonObject event = events.at(i).toObject();
            QCOMPARE(event.value("Id").toInt(), Brunvex::Events[i].id);
            QCOMPARE(event.value("Name").toString(), QString::fromLatin1(Brunvex::Events[i].name));
            // indexOfSignal() compares normalized text and returns -1 when nothing matches, which
            // is why the next check requires the table's signatures to be in normalized form
            // already.
            QVERIFY2(control->object()->metaObject()->indexOfSignal(Brunvex::Events[i].signature) >= 0,
                     Brunvex::Events[i].signature);
            QCOMPARE(QMetaObject::normalizedSignature(Brunvex::Events[i].signature),
                     QByteArray(Brunvex::Events[i].signature));
        }
    }

    // Invoke() takes the argument list by reference, and the caller reads changed arguments from
    // the same list after the call.
    void lateBoundCallsWriteBackTheirArguments()
    {
        QWidget form;
        Brunvex::IBrunvexor *control = ControlLibrary::CreateBrunvexor(&form);
        QVERIFY(control);
        // The setter tidies the text: the outer blanks go and a closing comma is added, so "
        // gif,jpg " reads back as "gif,jpg,".
        QVariantList put{QStringLiteral(" gif,jpg ")};
        QVERIFY(control->Invoke(Brunvex::DispId::FileTypes, Brunvex::DispatchKind::PropertyPut, put));
        QVariant result;
        QVariantList none;
        QVERIFY(control->Invoke(Brunvex::DispId::FileTypes, Brunvex::DispatchKind::PropertyGet, none, &result));
        QCOMPARE(result.toString(), QStringLiteral("gif,jpg,"));

        // The folder argument comes back without its trailing slash. For the root nothing remains,
        // so "/" becomes an empty string.
        QVariantList load{QStringLiteral("/"), BrunvexTest::listingOf({"F|x.jpg|10|20050315T1510"})};
        QVERIFY(control->Invoke(Brunvex::DispId::LoadFolder, Brunvex::DispatchKind::Method, load));
        QCOMPARE(load.at(0).toString(), QString());

        // The same rule one level down: "/a/" comes back as "/a".
        QVariantList change{QStringLiteral("/a/")};
        QVERIFY(control->Invoke(Brunvex::DispId::ChangeDir, Brunvex::DispatchKind::Method, change));
        QCOMPARE(change.at(0).toString(), QStringLiteral("/a"));
        // An argument list shorter than the method needs must make the call fail.
        QVariantList tooFew;
        QVERIFY(!control->Invoke(Brunvex::DispId::ActionCallBack, Brunvex::DispatchKind::Method, tooFew));
    }

    void theClassFactoryEntryPoints()
    {
        QLibrary library(BrunvexTest::libraryFile());
        QVERIFY(library.load());
        // The entry points are looked up by their plain exported names and cast to the function
        // types. A changed signature would not be noticed by the compiler here.
        const auto getClassObject = reinterpret_cast<Brunvex::GetClassObjectFn>(library.resolve("DllGetClassObject"));
        const auto canUnloadNow = reinterpret_cast<Brunvex::CanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
        QVERIFY(getClassObject && canUnloadNow);

        // Starts as a non-null value so that the null check below proves the failing call cleared
        // the output pointer.
        void *object = reinterpret_cast<void *>(1);
        QCOMPARE(getClassObject("{00000000-0000-0000-0000-000000000000}", BRUNVEX_FACTORY_IID, &object),
                 Brunvex::Result::ClassNotAvailable);
        QCOMPARE(object, nullptr);
        // The class is known but the interface text is not, which gives a different result from an
        // unknown class. A null output pointer is reported the same way.
        QCOMPARE(getClassObject(Brunvex::CLSID, "Some.Other/1.0", &object), Brunvex::Result::InvalidArgument);
        QCOMPARE(getClassObject(Brunvex::CLSID, BRUNVEX_FACTORY_IID, nullptr), Brunvex::Result::InvalidArgument);
        QCOMPARE(getClassObject(Brunvex::CLSID, BRUNVEX_FACTORY_IID, &object), Brunvex::Result::Ok);
        auto *factory = static_cast<Brunvex::IBrunvexFactory *>(object);
        QVERIFY(factory);

        // Holding a factory does not keep the library in use; only living controls count.
        QCOMPARE(canUnloadNow(), Brunvex::Result::Ok);
        // The form is on the heap so that it can be deleted in the middle of the test.
        auto *form = new QWidget;
        Brunvex::IBrunvexor *control = factory->CreateInstance(form);
        QVERIFY(control);
        QCOMPARE(factory->LiveInstances(), 1);
        QCOMPARE(canUnloadNow(), Brunvex::Result::False);
        // Deleting the parent deletes the control with it. The count must fall to 0 without any
        // release call through the interface.
        delete form;
        QCOMPARE(factory->LiveInstances(), 0);
        QCOMPARE(canUnloadNow(), Brunvex::Result::Ok);
    }

    void eventsAreBoundToHandlersByName()
    {
        FolderHost host;
        QVERIFY2(host.BV, qPrintable(host.error));
        // Number of events for which FolderHost has a fitting handler. It changes when a handler
        // is added there or removed.
        QCOMPARE(host.boundEvents, 9);

        QWidget form;
        Brunvex::IBrunvexor *control = ControlLibrary::CreateBrunvexor(&form);
        PartialHost partial;
        // Two slots carry the prefix but only the one with matching parameters is connected, hence
        // 1.
        QCOMPARE(ControlLibrary::BindEvents(control->object(), &partial, QStringLiteral("BV")), 1);
        // No slot starts with "Other_", so nothing is bound and the connection made above stays
        // the only one.
        QCOMPARE(ControlLibrary::BindEvents(control->object(), &partial, QStringLiteral("Other")), 0);
        // Invoking a signal by name emits it. The direct call has run the handler by the time the
        // counter is compared.
        QMetaObject::invokeMethod(control->object(), "FolderReload", Qt::DirectConnection);
        QCOMPARE(partial.reloads, 1);
    }

    void theLibraryExportsOnlyItsPublicInterface()
    {
        const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
        if (nm.isEmpty())
            QSKIP("nm is not installed");
        QProcess process;
        // Lists the dynamic symbol table without the symbols the library merely imports.
        process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), BrunvexTest::libraryFile()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QStringList exported;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            // A line reads address, type, name, for example "0000000000001139 T DllCanUnloadNow",
            // so the name is the third field. The empty piece after the last line feed has fewer
            // fields and is skipped. Anything from "@" on is a symbol version and is cut off.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 3)
                exported << QString::fromLatin1(fields.at(2)).section(u'@', 0, 0);
        }
        exported.removeAll(QString());
        // Sorting makes the result independent of the order nm prints. The expected list must be
        // in the same order, with capitals before small letters.
        exported.sort();
        QCOMPARE(exported, (QStringList{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                        "DllUnregisterServer", "brunvex_version", "qt_plugin_instance",
                                        "qt_plugin_query_metadata_v2"}));
    }
};

// Creates a full application object, which the widgets in these tests need. The moc output is
// included below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(tst_brunvex_library)
#include "tst_brunvex_library.moc"
