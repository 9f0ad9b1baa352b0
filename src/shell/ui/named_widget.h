#pragma once
// A new control with the object name its window's code and the tests find
// it by: `Label1 = named(new QLabel(this), "Label1")`.

#include <QString>

template <class W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

template <class W>
W *named(W *widget, const char *name)
{
    return named(widget, QString::fromLatin1(name));
}
