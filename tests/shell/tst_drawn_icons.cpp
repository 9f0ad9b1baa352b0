// The program's own pictures painted into a list row are what the picture
// itself is, in every size and look it is asked for, however often the
// same picture is painted.
#include "shell/ui/drawn_icons.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QImage painted(const QIcon &icon, const QSize &size, QIcon::Mode mode, const QTransform &transform = {})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(transform);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

QImage asPixmap(const QIcon &icon, const QSize &size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestDrawnIcons : public QObject
{
    Q_OBJECT

private slots:
    void paintedAsItsPixmap_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::newRow("contact of a caller group") << DrawnIcons::listImage(81);
        QTest::newRow("received message") << DrawnIcons::listImage(65);
        QTest::newRow("toolbar button") << DrawnIcons::toolbarImage(3);
    }
    // Each size and look in turn, each twice: a picture drawn once and
    // copied after must be the one of that size and look.
    void paintedAsItsPixmap()
    {
        QFETCH(QIcon, icon);
        for (int pass = 0; pass < 2; ++pass) {
            for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(24, 24)}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                    const QString where = QStringLiteral("%1x%2 mode %3 pass %4")
                                              .arg(size.width()).arg(size.height()).arg(int(mode)).arg(pass);
                    QVERIFY2(painted(icon, size, mode) == asPixmap(icon, size, mode), qPrintable(where));
                }
            }
        }
        // The disabled look differs from the normal one (so that a copy of
        // the wrong look would show above).
        QVERIFY(asPixmap(icon, QSize(16, 16), QIcon::Disabled) != asPixmap(icon, QSize(16, 16), QIcon::Normal));
    }

    // A painter that scales draws the picture itself, sharp at the scale,
    // not a small copy stretched.
    void aScalingPainterDrawsItself()
    {
        const QIcon icon = DrawnIcons::listImage(81);
        painted(icon, QSize(16, 16), QIcon::Normal); // drawn once at 16 x 16
        QImage large(64, 64, QImage::Format_ARGB32_Premultiplied);
        large.fill(Qt::transparent);
        {
            QPainter painter(&large);
            painter.scale(4, 4);
            icon.paint(&painter, QRect(0, 0, 16, 16));
        }
        QCOMPARE(large, asPixmap(icon, QSize(64, 64), QIcon::Normal));
    }
};

QTEST_MAIN(TestDrawnIcons)
#include "tst_drawn_icons.moc"
