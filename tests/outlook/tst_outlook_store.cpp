#include <QtTest>
class TstOutlookstore : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstOutlookstore)
#include "tst_outlook_store.moc"
