#include <QtTest>
class TstOutlookclients : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstOutlookclients)
#include "tst_outlook_clients.moc"
