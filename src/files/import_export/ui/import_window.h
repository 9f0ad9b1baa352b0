#pragma once
// What the two import windows share: the information frame, the list of
// rows with check boxes, its counters (refreshed every 200 ms), the
// progress bar, the Import and Cancel buttons, and the end of an import
// (the summary, then this window and the import/export window closed).

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class frmIE;

class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    void TimerSel_Timer();
    void pAnnulla_Click();
    virtual void pImporta_Click() = 0;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;   // above the list
    QLabel *Label3 = nullptr, *Label4 = nullptr;
    QLabel *labTot = nullptr, *labSel = nullptr;
    QTreeWidget *Lista = nullptr;
    QProgressBar *PBar = nullptr;
    QPushButton *pImporta = nullptr;
    QPushButton *pAnnulla = nullptr;
    QTimer *TimerSel = nullptr;

protected:
    ImportWindow(frmIE *ie, const QString &name);
    // One more caption and value in the information frame.
    void addInfo(QLabel *&caption, QLabel *&value, const char *name);
    // Before the walk: the counters frozen and the progress bar shown; the
    // number of ticked rows.
    int beginImport();
    // After the walk: the summary (with the rows left unticked, those
    // `passedOver` as already there, and `note` under it when anything was
    // imported), then both windows closed.
    void endImport(bool full, int imported, int selected, const QString &note = QString(), int passedOver = 0);
    // The counters' figure for `rows` (all, or the ticked ones): how many
    // contacts they are, one a row unless a window lists a contact's
    // numbers on rows of their own.
    virtual QString countOf(const QList<const QTreeWidgetItem *> &rows) const;
    // The window made `wanted` pixels wide when it is narrower, as far as
    // the screen allows.
    void widenTo(int wanted);

    frmIE *ie_ = nullptr;

private:
    QFormLayout *info_ = nullptr;
};
