#pragma once
// The contact number picker: one address-book contact with its five
// numbers as links; a click on one calls it or opens a new message to it,
// after the picker has hidden itself. Opened for a contact row of the
// merged phonebook page, whose contact may have several numbers.

#include <QDialog>

#include <array>
#include <functional>

class QLabel;

class frmPickNum : public QDialog
{
    Q_OBJECT

public:
    explicit frmPickNum(QWidget *parent = nullptr);

    void InitLang();
    // Fills the window for AddressBook(index) and shows it modally until
    // it closes. `action` is "CALL" or "SMS"; any other shows nothing.
    void SelectNum(int index, const QString &action);
    void labNum_Click(int row);

    // What a click does with the number: the composer or the call.
    // Installed by the main window; tests put their own.
    std::function<void(const QString &action, const QString &number)> onChoice;

    QLabel *labContatto = nullptr;
    std::array<QLabel *, 5> labRID{};
    std::array<QLabel *, 5> labNum{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString action_;
};
