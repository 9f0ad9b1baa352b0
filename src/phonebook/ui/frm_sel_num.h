#pragma once
// The combo number picker: every number the program knows in one combo
// box (NumberPicker::allNumbers), in a fixed-pitch font so the numbers line
// up. The opener names itself and the receiver of the choice; OK hands the
// chosen entry's number to that receiver and closes the picker; Esc and
// the close box close it without a choice. The contact editor's picture
// buttons and the organiser editors open it through Pick.

#include "phonebook/number_picker_entries.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QPushButton;

class frmSelNum : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelNum(QWidget *parent = nullptr);

    // Receives the chosen number (the opener's Sel).
    using Receiver = std::function<void(const QString &number)>;

    // Fills cmbRub from the program's tables.
    void SetCmbRubrica();
    // Adds one entry unless its number is listed already.
    void AggiungiAcmbRub(const QString &label, const QString &number);
    // Prepares the picker for `caller`: centred over it, the entry of
    // `number` preselected. The choice goes to `sel` while `caller` is
    // open.
    void setNumero(QWidget *caller, const QString &number, Receiver sel);
    void pOK_Click();

    // Shows a new picker modally for `caller`, with `number` preselected:
    // centred over the caller, or with its top-left corner at `at` (global
    // pixels) when given. Returns once the picker has closed; a choice has
    // gone to `sel` by then.
    static void Pick(QWidget *caller, const QString &number, const QPoint *at, Receiver sel);

    QComboBox *cmbRub = nullptr;
    QPushButton *pOK = nullptr;

private:
    void refill();

    NumberPicker::EntryList entries_;
    QPointer<QWidget> caller_;
    Receiver sel_;
};
