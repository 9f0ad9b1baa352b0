#pragma once
// Each window of the program has one program-wide instance, created when it
// is first used: Forms::instance<frmMain>(). A window that was deleted (its
// close deletes it, or a test deletes it) is created anew on the next use.

#include <QPointer>

namespace Forms {

// Where the instance of a window class is kept.
template <class Form>
QPointer<Form> &slot()
{
    static QPointer<Form> form;
    return form;
}

template <class Form>
Form *instance()
{
    QPointer<Form> &form = slot<Form>();
    if (!form)
        form = new Form;
    return form;
}

// True when the window exists, without creating it.
template <class Form>
bool isLoaded()
{
    return !slot<Form>().isNull();
}

} // namespace Forms
