#include <QtTest>
class TstOutlooksync : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstOutlooksync)
#include "tst_outlook_sync.moc"
