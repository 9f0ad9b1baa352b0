// The program's entry: the start-up form takes it from here (single
// instance, settings, first language choice, splash, main window).
#include "startup/ui/program_start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return ProgramStart::Run(app);
}
