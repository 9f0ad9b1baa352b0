/*
 * Fills a text with blanks to a column width, without cutting.
 */
#include "printing/print_run.h"

namespace PrintRuns {

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, u' ');
}

} // namespace PrintRuns
