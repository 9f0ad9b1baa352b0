// The program's entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marentix"));
    QApplication::setApplicationName(QStringLiteral("Marentix"));
    QApplication::setApplicationVersion(QStringLiteral(MARENTIX_VERSION));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Marentix"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
