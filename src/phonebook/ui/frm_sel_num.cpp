/*
 * Offers the entries of a number list in a combo box and passes the chosen number to the opener's
 * receiver. Pick runs the full sequence: construct and fill, setNumero, place, exec. The combo is
 * rebuilt from entries_ in the same order, so an index means the same entry in both, which the
 * preselection relies on.
 */
#include "phonebook/ui/frm_sel_num.h"

#include "core/string_table.h"
#include "core/ui/desktop_windows.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>

frmSelNum::frmSelNum(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelNum"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(this);
    cmbRub = new QComboBox(this);
    cmbRub->setObjectName(QStringLiteral("cmbRub"));
    cmbRub->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmbRub->setMinimumContentsLength(NumberPicker::EntryWidth);
    cmbRub->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pOK = new QPushButton(QStringLiteral("OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    layout->addWidget(cmbRub, 1);
    layout->addWidget(pOK);
    connect(pOK, &QPushButton::clicked, this, [this] { pOK_Click(); });
    setWindowTitle(Txt(35));
    SetCmbRubrica();
}

void frmSelNum::SetCmbRubrica()
{
    // Replaces the list, so entries added through AggiungiAcmbRub are gone after this.
    entries_ = NumberPicker::allNumbers();
    refill();
}

void frmSelNum::AggiungiAcmbRub(const QString &label, const QString &number)
{
    entries_.add(label, number);
    refill();
}

void frmSelNum::refill()
{
    cmbRub->clear();
    for (const NumberPicker::Entry &e : entries_.entries())
        cmbRub->addItem(e.text, e.number);
}

void frmSelNum::setNumero(QWidget *caller, const QString &number, Receiver sel)
{
    caller_ = caller;
    sel_ = std::move(sel);
    if (caller)
        Modulo1::CenterForm(this, caller);
    cmbRub->setCurrentIndex(entries_.preselected(number));
}

void frmSelNum::Pick(QWidget *caller, const QString &number, const QPoint *at, Receiver sel)
{
    // A window of its own, over every other while it is open; closed by
    // OK, Esc or its close box, it deletes itself.
    auto *picker = new frmSelNum;
    picker->setNumero(caller, number, std::move(sel));
    // Comes after setNumero has centred the window, so a given position wins.
    if (at)
        picker->move(*at);
    picker->setWindowModality(Qt::ApplicationModal);
    // The receiver runs before this returns, so it may capture the opener's locals by reference.
    // The picker is deleted by then and must not be used afterwards.
    picker->exec();
}

void frmSelNum::pOK_Click()
{
    // The opener is gone: nothing to hand the number to.
    if (!caller_)
        return;
    // With no current entry, as in an empty list, the receiver gets an empty string.
    const QString number = cmbRub->currentIndex() >= 0 ? cmbRub->currentData().toString() : QString();
    if (sel_)
        sel_(number);
    close();
}
