#pragma once
// The caller-group names editor: one row per group 1 to 4 (C45, M50, C60)
// or 1 to 8, each with the group's default name and picture, a status
// arrow and the name in use (typed, or picked from the names the phone
// reported that match no group).
//
// On the IrMC models the phone names each contact's group; when the user
// renamed groups on the phone those names match no group here, and the
// editor offers them, puts them on free rows when it opens, recomputes
// every contact's group at OK and stays open while names remain unplaced.
// On the other models it only names the groups. OK saves "custom.grp" and
// refreshes the tree's group captions; the close box stores nothing.

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmGruppi : public QDialog
{
    Q_OBJECT

public:
    frmGruppi();

    // Shows the editor modally; returns when it has closed.
    static void ShowModal();

    void Form_Load();
    void InitLang();
    void SetCotrols();
    void SetGruppiCombo();
    void pOK_Click();

    // The number of rows (4 or 8).
    int rows() const { return rows_; }

    QGroupBox *frameStandard = nullptr;
    QGroupBox *frameCustom = nullptr;
    // Index 1 to 8 (0 unused).
    std::array<QLabel *, 9> labGruppo{};
    std::array<QLabel *, 9> icoGruppo{};
    std::array<QLabel *, 9> labF{};
    std::array<QComboBox *, 9> cmbGruppo{};
    QLabel *labInfo = nullptr;
    QPushButton *pOK = nullptr;

    // The status texts of the arrows.
    static QString okStatus() { return QStringLiteral("(ok)"); }
    static QString customStatus() { return QStringLiteral("(custom)"); }
    static QString emptyStatus();

private:
    void setArrow(int row, const QString &status, const QColor &colour);
    // "- name" CR LF for each entry of row 1's list.
    QString listedNames() const;
    int rows_ = 8;
};
