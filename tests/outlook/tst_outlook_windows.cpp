#include <QtTest>
class TstOutlookwindows : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstOutlookwindows)
#include "tst_outlook_windows.moc"
