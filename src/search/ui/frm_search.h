#pragma once
// The search window: the text and its two options, the five stores with
// their "Update" boxes, the option menus of the phonebook and the two SMS
// stores behind small red buttons (ticking such a store flashes an
// "Options" hint beside its button), the Find button and the result list.
// The list shows the search's own result through a model (one row per hit,
// nothing copied). A click on a result (a double click too), or any key
// released in the list, shows the result's item in the main window, the
// row's own hit; the window stays open beside it. One instance; Cancel
// closes and deletes it, with its results and options.

#include "search/store_search.h"
#include "search/ui/result_model.h"

#include <QColor>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeView;

class frmSearch : public QWidget
{
    Q_OBJECT

public:
    explicit frmSearch(QWidget *parent = nullptr);

    void Form_Load();
    void InitLang();
    void chkFind_Click(int index);
    void txtFind_Change();
    void pOpt_Click(int index);
    void mnuOpt0Rub_Click(int index);
    void mnuOpt0RubInd_Click(int index);
    void mnuOpt1SMS_Click(int index);
    void mnuOpt2SMSArc_Click(int index);
    void FlashOptionz(int index);
    void TimerFlash_Timer();
    void pOK_Click();
    void ListRes_Click();
    void ListRes_KeyUp();
    void pAnnulla_Click();

    // The ticks of the option menus as the search reads them.
    Search::Options options() const;

    // The flash hint's colours: red and yellow.
    static const QColor FlashRed;
    static const QColor FlashYellow;
    // The hint's background, and an options button's colour.
    QColor flashColour() const;
    QColor buttonColour(int index) const;
    int flashingStore() const { return flashStore_; }
    int flashTicks() const { return flashTicks_; }

    // Row data of ListRes besides its texts: the key, a call-list hit's number.
    static constexpr int KeyRole = SearchResultModel::KeyRole;
    static constexpr int NumberRole = SearchResultModel::NumberRole;

    QGroupBox *frameTxt = nullptr;
    QLineEdit *txtFind = nullptr;
    QCheckBox *chkCase = nullptr;
    QCheckBox *chkExact = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;
    QGroupBox *frameWhere = nullptr;
    std::array<QToolButton *, Search::StoreCount> pOpt{};
    std::array<QCheckBox *, Search::StoreCount> chkFind{};
    std::array<QCheckBox *, Search::StoreCount> chkAgg{};
    QLabel *labRes = nullptr;
    QTreeView *ListRes = nullptr;
    QFrame *boxFlash = nullptr;
    QLabel *labFlash = nullptr;
    QTimer *TimerFlash = nullptr;

    // The option menus: mnuOpt(0) to (2) and the address book's submenu,
    // with their items by index (nullptr where an index has no item).
    std::array<QMenu *, 3> mnuOpt{};
    QMenu *mnuOpt0RubIndMenu = nullptr;
    std::array<QAction *, 6> mnuOpt0Rub{};
    std::array<QAction *, Search::Item::AbItems> mnuOpt0RubInd{};
    std::array<QAction *, Search::Item::SmsItems> mnuOpt1SMS{};
    std::array<QAction *, Search::Item::SmsItems> mnuOpt2SMSArc{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void setButtonColour(QWidget *button, const QColor &colour);
    void smsMenuClick(std::array<QAction *, Search::Item::SmsItems> &items, int index);

    SearchResultModel *results_ = nullptr;
    bool anyStore_ = false;
    bool running_ = false;
    QColor boxColour_;
    std::array<QColor, Search::StoreCount> buttonColours_{};
    int flashStore_ = 0;
    int flashTicks_ = 0;
};
