#pragma once
// The distribution-list editor frmListD: the named lists of recipients to
// which the composer sends one message each. It edits DistributionLists in
// place: the lists come from the list file when it opens, every change is
// made at once, and closing writes them all back and refreshes the
// composer's list combo. The members come from the phonebooks and the
// address book in memory, or from a phonebook CSV file.
//
// Each member row keeps the place of its member in the list, so removing a
// row removes that member, whatever names the list holds.

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QStatusBar;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmListD : public QDialog
{
    Q_OBJECT

public:
    // Loads the lists (Form_Load); over `owner`, or over the main window.
    explicit frmListD(QWidget *owner = nullptr);

    // The editor, modal over `owner` (the composer) or over the main window;
    // returns when it has closed.
    static void Open(QWidget *owner);

    void Form_Load();
    void InitLang();
    // Writes the lists and refreshes the composer's combo; runs once, however
    // the window closes.
    void Form_Unload();

    void Liste_Click();
    void Liste_KeyPress();
    void ListNum_GotFocus();
    void ListRubrica_GotFocus();
    void pNuova_Click();
    void pRinomina_Click();
    void pElimina_Click();
    void pImporta_Click();
    void pStampa_Click();
    void pDel_Click();
    // Adds the selected source rows to the selected list, refusing numbers
    // it holds already and any beyond a full list.
    void Aggiungi();
    // Appends a member to list `list` (1-based) and its row; false, and
    // nothing added, when the list is full.
    bool AddToList(int list, const QString &name, const QString &number, bool vip);
    // Removes member `member` (1-based) of list `list`.
    void TogliDaLista(int list, int member);
    // Appends to the selected list the numbers of a phonebook CSV file;
    // false when the file cannot be read or the import stops on a bad line.
    bool ImportaRubrica(const QString &path);

    // The selected list, 1-based; 0 when none is.
    int selectedList() const;

    QToolButton *pNuova = nullptr;
    QToolButton *pElimina = nullptr;
    QToolButton *pRinomina = nullptr;
    QToolButton *pStampa = nullptr;
    QToolButton *pImporta = nullptr;
    QListWidget *Liste = nullptr;
    QTreeWidget *ListNum = nullptr;
    QToolButton *pAdd = nullptr;
    QToolButton *pDel = nullptr;
    QTreeWidget *ListRubrica = nullptr;
    QStatusBar *SBarLD = nullptr;
    std::array<QLabel *, 2> panels{};
    QTextEdit *Rtf = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setUpListView(QTreeWidget *view);
    void fillSources();
    void addMemberRow(const QString &name, const QString &number, bool vip, int member);
    void setListsPanel();
    void setListPanel();
    // Selects row `row` of Liste and shows that list.
    void showList(int row);
    void enableListButtons(bool on);
    bool unloaded_ = false;
};
