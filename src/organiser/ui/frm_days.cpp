/*
 * Lets the user tick weekdays for a weekly repeat. The boxes are loaded from the shared
 * WeekdayFlags when the window is built and copied back only by its OK, so closing it any other
 * way changes nothing. Open replaces a picker that is already open, which keeps a single one in
 * the Forms slot.
 */
#include "organiser/ui/frm_days.h"

#include "core/interface_language.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "organiser/repeat_rules.h"
#include "shell/ui/forms.h"

#include <QCheckBox>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmDays::frmDays(QWidget *opener) : QDialog(opener)
{
    setObjectName(QStringLiteral("frmDays"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    for (int day = 0; day < 7; ++day) {
        chkDay[size_t(day)] = new QCheckBox(this);
        chkDay[size_t(day)]->setObjectName(QStringLiteral("chkDay(%1)").arg(day));
        chkDay[size_t(day)]->installEventFilter(this);
        layout->addWidget(chkDay[size_t(day)]);
    }
    pOK = new QPushButton(QStringLiteral("OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    layout->addWidget(pOK, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(pOK, &QPushButton::clicked, this, &frmDays::pOK_Click);
    Form_Load();
}

frmDays *frmDays::Open(QWidget *opener)
{
    CloseIfOpen();
    frmDays *picker = new frmDays(opener);
    Forms::slot<frmDays>() = picker;
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

void frmDays::CloseIfOpen()
{
    // With WA_DeleteOnClose, close() deletes the window later; the direct delete makes it go at
    // once, before Open fills the slot anew. The QPointer turns null if the window is already
    // gone, and deleting null does nothing.
    if (QPointer<frmDays> picker = Forms::slot<frmDays>()) {
        picker->close();
        delete picker.data();
    }
}

void frmDays::Form_Load()
{
    InitLang();
    for (int day = 0; day < 7; ++day)
        chkDay[size_t(day)]->setChecked(WeekdayFlags[size_t(day)]);
    adjustSize();
    Modulo1::CenterForm(this, parentWidget());
}

void frmDays::InitLang()
{
    setWindowTitle(Txt(380));
    const QLocale locale = InterfaceLanguage::Current();
    for (int day = 0; day < 7; ++day) {
        // QLocale counts Monday as 1, so flag 0 is Monday and flag 6 is Sunday.
        QString name = locale.dayName(day + 1, QLocale::LongFormat);
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        chkDay[size_t(day)]->setText(name);
    }
}

void frmDays::pOK_Click()
{
    for (int day = 0; day < 7; ++day)
        WeekdayFlags[size_t(day)] = chkDay[size_t(day)]->isChecked();
    close();
}

bool frmDays::eventFilter(QObject *watched, QEvent *event)
{
    // The single-day rule works on the mouse press, before the box changes.
    if (event->type() == QEvent::MouseButtonPress && !Modulo1::SupportsMultiDayRepeat()) {
        // With Monday ticked, a press on Thursday unticks Monday at once; Thursday's own box
        // changes when the click completes.
        for (QCheckBox *box : chkDay)
            if (box != watched)
                box->setChecked(false);
    }
    return QDialog::eventFilter(watched, event);
}
