#pragma once
// A printout as the windows print it: formatted runs of text, each with its
// colour, font, size and weight, appended one after the other to a
// rich-text box (printing/ui/print_runs.h). Line ends are CR LF within the
// runs.
//
// Colours are indices of the classic 16-colour palette; rows are in a
// fixed-width font, so that the blanks that fill the columns line them up,
// and titles in a proportional one.

#include <QString>

struct PrintRun
{
    QString text;
    int colour = 0;
    QString font;
    int points = 8;
    bool bold = false;

    friend bool operator==(const PrintRun &, const PrintRun &) = default;
};

namespace PrintRuns {

// The palette's indices the printouts use, by the palette's own names.
enum Colour : int { Black = 0, Blue = 1, Green = 2, Red = 4, LightBlue = 9, LightGreen = 10, LightRed = 12 };
inline const QString TitleFont = QStringLiteral("Arial");
inline const QString ListFont = QStringLiteral("Courier New");

// `text` followed by blanks up to `width` characters; a longer text as it is.
QString padded(const QString &text, int width);

} // namespace PrintRuns
