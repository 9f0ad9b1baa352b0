#pragma once
// A synchronisation window opened as the main window's launchers open it,
// and a test's steps run in it once it takes input.

#include "shell/ui/forms.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace SyncWindowFixture {

// Runs `open` (which waits until the window closes) and `onOpen` once the
// window of class W is loaded and enabled: at the first turn of the event
// loop in which it takes input, as a user's click could come.
template <class W>
void whileOpen(const std::function<void()> &open, const std::function<void(W *)> &onOpen)
{
    bool done = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done || !Forms::isLoaded<W>())
            return;
        W *w = Forms::instance<W>();
        if (!w->isVisible() || !w->isEnabled() || !w->pSync)
            return;
        done = true;
        QPointer<W> window = w;
        onOpen(w);
        // A failed check leaves the window open: close it so the launcher ends.
        if (window && window->isVisible())
            window->close();
    });
    poll.start();
    open();
    QVERIFY(done);
}

} // namespace SyncWindowFixture
