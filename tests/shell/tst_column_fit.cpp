// The column rule every list follows: each column as wide as its widest
// text with a space of air and at least as wide as its page made it; the
// widest columns giving way when the list is too narrow, so that the others
// stay in sight and whole; a cut text whole in its tooltip; a dragged width
// kept; the list's new width shared out again; a fit that changes nothing
// moving no column; a list too narrow for its columns scrolling sideways,
// its last column then one like the others; a view over a model that names
// the rows of its longest texts, measured there.
#include "shell/ui/column_fit.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const QString LongMessage = QStringLiteral(
    "Καλημέρα Ελένη! Θα έρθω αύριο το πρωί με τα έγγραφα για την υπογραφή, και μετά πάμε μαζί για καφέ.");

// A list of four columns as the SMS pages set it up, `width` pixels wide.
struct SmsLikeList
{
    explicit SmsLikeList(int width)
    {
        list.setRootIsDecorated(false);
        list.header()->setStretchLastSection(true);
        list.setHeaderLabels({QStringLiteral("n°"), QStringLiteral("Message"), QStringLiteral("Sender"),
                              QStringLiteral("Received")});
        ColumnFit::install(&list);
        const int given[] = {40, 166, 80, 80};
        for (int c = 0; c < 4; ++c)
            ColumnFit::setGivenWidth(&list, c, given[c]);
        list.resize(width, 200);
        list.show();
        if (!QTest::qWaitForWindowExposed(&list))
            qWarning("the list was not shown");
    }
    void add(const QStringList &texts) { list.addTopLevelItem(new QTreeWidgetItem(texts)); }
    int need(int row, int column) const
    {
        return list.sizeHintForIndex(list.model()->index(row, column)).width();
    }
    int space() const { return list.fontMetrics().horizontalAdvance(u' '); }
    // The right edge of the last column, in the viewport.
    int end() const { return list.header()->length() - list.header()->offset(); }
    // The user drags the right edge of `column` by `by` pixels.
    void dragEdgeOf(int column, int by)
    {
        QHeaderView *header = list.header();
        const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + by, y), header->viewport()->mapToGlobal(QPointF(edge + by, y)),
                         Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(header->viewport(), &move);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + by, y));
        QTest::qWait(20);
    }
    QTreeWidget list;
};

} // namespace

class TestColumnFit : public QObject
{
    Q_OBJECT

private slots:
    // Columns grow to their widest texts with air; short texts leave the
    // width the page gave.
    void growsToTextsWithAir()
    {
        SmsLikeList l(900);
        l.add({QStringLiteral("001"), QStringLiteral("Ci vediamo alle otto davanti al cinema?"),
               QStringLiteral("Ελένη Γεωργίου"), QStringLiteral("15/03/05 12.34")});
        l.add({QStringLiteral("002"), QStringLiteral("Ok"), QStringLiteral("+302101234567890123456789012345678"),
               QStringLiteral("16/03/05 12.00")});
        QTRY_VERIFY(l.list.columnWidth(1) > 166);
        QCOMPARE(l.list.columnWidth(0), 40);
        QCOMPARE(l.list.columnWidth(1), l.need(0, 1) + l.space());
        QCOMPARE(l.list.columnWidth(2), qMax(l.need(0, 2), l.need(1, 2)) + l.space());
        QVERIFY(l.list.header()->stretchLastSection());
        QCOMPARE(l.end(), l.list.viewport()->width());
    }

    // A message too long for the list gives way: the other columns keep
    // their texts whole and stay in sight, and the message's tooltip shows
    // it whole.
    void widestGivesWayAndShowsWholeInItsTooltip()
    {
        SmsLikeList l(700);
        l.add({QStringLiteral("021"), LongMessage, QStringLiteral("+302101234567890123456789012345678"),
               QStringLiteral("16/03/05 12.00")});
        QTRY_VERIFY(l.list.columnWidth(1) != 166);
        QVERIFY2(l.end() <= l.list.viewport()->width(), qPrintable(QString::number(l.end())));
        for (int c : {0, 2, 3})
            QVERIFY2(l.list.columnWidth(c) >= l.need(0, c), qPrintable(QString::number(c)));
        QVERIFY(l.list.columnWidth(1) < l.need(0, 1));
        // Narrower still, the two widest share what is left, and still
        // every column is in sight.
        l.list.resize(420, 200);
        QTRY_VERIFY(l.list.columnWidth(2) < l.need(0, 2));
        QVERIFY(l.end() <= l.list.viewport()->width());
        QCOMPARE(l.list.columnWidth(1), l.list.columnWidth(2));
        l.list.resize(700, 200);
        QTRY_VERIFY(l.list.columnWidth(2) >= l.need(0, 2));

        const QRect cell = l.list.visualRect(l.list.model()->index(0, 1));
        QHelpEvent tip(QEvent::ToolTip, cell.center(), l.list.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(l.list.viewport(), &tip);
        QTRY_COMPARE(QToolTip::text(), LongMessage);
        QToolTip::hideText();
        // A text shown whole has no tooltip of its own.
        const QRect date = l.list.visualRect(l.list.model()->index(0, 3));
        QHelpEvent none(QEvent::ToolTip, date.center(), l.list.viewport()->mapToGlobal(date.center()));
        QApplication::sendEvent(l.list.viewport(), &none);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible() || QToolTip::text() != QStringLiteral("16/03/05 12.00"));
    }

    // The same list made wider shows the message whole; narrower again, it
    // gives way again.
    void followsTheListsWidth()
    {
        SmsLikeList l(520);
        l.add({QStringLiteral("021"), LongMessage, QStringLiteral("Ελένη Γεωργίου"), QStringLiteral("16/03/05 12.00")});
        QTRY_VERIFY(l.list.columnWidth(1) < l.need(0, 1));
        l.list.resize(1400, 200);
        QTRY_COMPARE(l.list.columnWidth(1), l.need(0, 1) + l.space());
        l.list.resize(520, 200);
        QTRY_VERIFY(l.list.columnWidth(1) < l.need(0, 1));
        QVERIFY(l.end() <= l.list.viewport()->width());
    }

    // A fit that finds every width as it is moves no column: the list is
    // not laid out and painted once more for nothing (with its last column
    // stretched, and with the list too narrow for it to stretch).
    void aFitThatChangesNothingMovesNoColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("last column filling the list") << 900;
        QTest::newRow("list too narrow") << 240;
    }
    void aFitThatChangesNothingMovesNoColumn()
    {
        QFETCH(int, width);
        SmsLikeList l(width);
        l.add({QStringLiteral("001"), LongMessage, QStringLiteral("Ελένη Γεωργίου"), QStringLiteral("15/03/05 12.34")});
        QTRY_VERIFY(l.list.columnWidth(1) != 166); // fitted: wider, or giving way
        QTest::qWait(20);
        QSignalSpy moved(l.list.header(), &QHeaderView::sectionResized);
        ColumnFit::fit(&l.list);
        l.list.resize(width, 200); // the same size: no new fit either
        QTest::qWait(20);
        QCOMPARE(moved.count(), 0);
    }

    // A width the user dragged stays, however long the texts.
    void draggedWidthStays()
    {
        SmsLikeList l(900);
        l.add({QStringLiteral("001"), QStringLiteral("Ci vediamo"), QStringLiteral("Anna"), QStringLiteral("15/03/05")});
        QTest::qWait(20);
        l.dragEdgeOf(2, 60);
        const int dragged = l.list.columnWidth(2);
        QVERIFY(dragged > 80);
        l.add({QStringLiteral("002"), QStringLiteral("Ok"), QStringLiteral("+302101234567890123456789012345678"),
               QStringLiteral("16/03/05")});
        ColumnFit::fit(&l.list);
        QCOMPARE(l.list.columnWidth(2), dragged);
    }

    // A list too narrow for what its columns can give up scrolls sideways,
    // and its last column is then one like the others, not set to fill the
    // list: scrolled to the end, the user drags its edge narrower, and the
    // width stays when a column before it is dragged narrower too; then
    // wider, to read its date whole. Made wide enough again, the last
    // column fills the list once more.
    void tooNarrowScrollsAndItsLastColumnIsLikeTheOthers()
    {
        SmsLikeList l(900);
        l.add({QStringLiteral("021"), LongMessage, QStringLiteral("+302101234567890123456789012345678"),
               QStringLiteral("16/03/05 12.00")});
        QTRY_VERIFY(l.list.columnWidth(1) > 166);
        l.list.resize(200, 200);
        QTRY_VERIFY(l.list.columnWidth(3) < l.need(0, 3));
        QHeaderView *header = l.list.header();
        const int over = header->length() - l.list.viewport()->width();
        QVERIFY2(over > 0, qPrintable(QString::number(over)));
        QVERIFY(!header->stretchLastSection());
        QScrollBar *sideways = l.list.horizontalScrollBar();
        sideways->setValue(sideways->maximum());
        QTRY_COMPARE(l.end(), l.list.viewport()->width());

        const int narrower = l.list.columnWidth(3) - 20;
        l.dragEdgeOf(3, -20);
        QCOMPARE(l.list.columnWidth(3), narrower);
        l.dragEdgeOf(1, -over / 2);
        QTest::qWait(20);
        QCOMPARE(l.list.columnWidth(3), narrower);

        sideways->setValue(sideways->maximum());
        const int wider = l.need(0, 3) + l.space();
        l.dragEdgeOf(3, wider - narrower);
        QCOMPARE(l.list.columnWidth(3), wider);
        ColumnFit::fit(&l.list);
        QCOMPARE(l.list.columnWidth(3), wider);

        l.list.resize(1400, 200);
        QTRY_COMPARE(l.end(), l.list.viewport()->width());
        QVERIFY(header->stretchLastSection());
    }

    // A text wider than the whole list ends the measuring of its column;
    // once the list grows wider than that, the column's texts are measured
    // again, and the longest, in a later row, shows whole.
    void aListGrownWiderMeasuresAgain()
    {
        SmsLikeList l(300);
        const QString half = LongMessage.left(LongMessage.size() / 2);
        l.add({QStringLiteral("001"), half, QStringLiteral("Anna"), QStringLiteral("15/03/05 12.34")});
        l.add({QStringLiteral("002"), LongMessage, QStringLiteral("Anna"), QStringLiteral("15/03/05 12.35")});
        QVERIFY(l.need(0, 1) > l.list.viewport()->width());
        ColumnFit::fit(&l.list);
        QVERIFY(l.list.columnWidth(1) < l.need(0, 1));
        l.list.resize(l.need(1, 1) + 600, 200);
        QTRY_COMPARE(l.list.columnWidth(1), l.need(1, 1) + l.space());
    }

    // Cells alike are laid out once, but a cell with a font of its own is
    // measured in that font.
    void aCellInAFontOfItsOwnIsMeasuredInIt()
    {
        SmsLikeList l(900);
        for (int r = 0; r < 5; ++r)
            l.add({QStringLiteral("00%1").arg(r), QStringLiteral("Ci vediamo alle otto"), QStringLiteral("Anna"),
                   QStringLiteral("15/03/05 12.34")});
        QFont large = l.list.font();
        large.setPointSize(large.pointSize() * 3);
        l.list.topLevelItem(3)->setFont(1, large);
        QVERIFY(l.need(3, 1) > l.need(0, 1));
        QTRY_COMPARE(l.list.columnWidth(1), l.need(3, 1) + l.space());
    }

    // A view over a model of many rows: the model names the row of each
    // column's longest text, and the fit measures it, far past the rows a
    // fit measures otherwise.
    void aModelViewMeasuresTheRowsItsModelNames()
    {
        QStandardItemModel model(6000, 2);
        for (int r = 0; r < model.rowCount(); ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r)));
            model.setItem(r, 1, new QStandardItem(r == 5000 ? QStringLiteral("Ελένη Γεωργίου, Αθήνα") : QStringLiteral("Anna")));
        }
        model.setHorizontalHeaderLabels({QStringLiteral("n°"), QStringLiteral("Name")});
        QTreeView view;
        view.setModel(&model);
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.header()->setStretchLastSection(false);
        ColumnFit::install(&view);
        view.resize(900, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int need = view.sizeHintForIndex(model.index(5000, 1)).width();
        ColumnFit::fit(&view);
        QVERIFY(view.columnWidth(1) < need); // row 5000 lies past what is measured
        model.setHeaderData(1, Qt::Horizontal, QVariant::fromValue(QList<int>{5000}), ColumnFit::WidestRowsRole);
        model.setHeaderData(0, Qt::Horizontal, QVariant::fromValue(QList<int>{5999}), ColumnFit::WidestRowsRole);
        QTRY_COMPARE(view.columnWidth(1), need + view.fontMetrics().horizontalAdvance(u' '));
        QVERIFY(view.columnWidth(0) >= view.sizeHintForIndex(model.index(5999, 0)).width());
    }
};

QTEST_MAIN(TestColumnFit)
#include "tst_column_fit.moc"
