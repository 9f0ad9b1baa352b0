#pragma once
// The operator picker of the preferred-network list: every operator of the
// operator table, sortable by either column; the chosen one is written into
// the preferred position selected in the main window's list. Shown modal
// from the main window's network selection panel. Its texts are fixed, the
// same in every language.

#include <QDialog>

class QPushButton;
class QTreeWidget;

class frmSelRete : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelRete(QWidget *parent = nullptr);

    void Form_Load();
    // Sorts by the clicked column (position 1 or 2); each click turns the
    // order, whichever column it is on.
    void ListaReti_ColumnClick(int position);
    // Writes the chosen operator into the selected preferred position; on
    // success the window closes, on failure it stays for another choice.
    void pOK_Click();
    void pAnnulla_Click();

    QTreeWidget *ListaReti = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

private:
    Qt::SortOrder order_ = Qt::DescendingOrder; // the first click sorts ascending
};
