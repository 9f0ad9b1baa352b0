/*
 * Both clicks run the same swap with the two buttons' roles exchanged, so the enabled button tells
 * which click may come next.
 */
#include "media/ui/preview_buttons.h"

#include "core/string_table.h"
#include "link/link_state.h"

#include <QAbstractButton>

namespace PreviewButtons {

namespace {

// Hands the preview from the button `from` to the button `to`.
bool handOver(QAbstractButton *from, QAbstractButton *to)
{
    if (to->isEnabled() || !Connected || !LinkIdle)
        return false;
    from->setEnabled(false);
    to->setEnabled(true);
    // A disabled button cannot take focus, so this follows the enabling; keyboard users stay on
    // the pair.
    to->setFocus();
    return true;
}

} // namespace

bool startPlaying(QAbstractButton *play, QAbstractButton *stop)
{
    return handOver(play, stop);
}

bool stopPlaying(QAbstractButton *play, QAbstractButton *stop)
{
    return handOver(stop, play);
}

void setTips(QAbstractButton *play, QAbstractButton *stop)
{
    play->setToolTip(Txt(880));
    stop->setToolTip(Txt(999));
}

} // namespace PreviewButtons
