#pragma once
// Window tests: answering a modal dialog from inside its exec().

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace CallsBench {

// Runs `act` on the modal dialog of class T once it is shown (the opener's
// exec() waits meanwhile).
template <class T>
void whenShown(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace CallsBench
