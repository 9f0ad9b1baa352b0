#pragma once
// The calendar synchronisation window (WaitOwner 9): the desktop calendar's
// appointments above, the phone's reminders below, the direction, the date
// range ("All alarms", or from a day on and, with "to:", up to a day), and
// the run of CalendarSync. After a run towards the phone the reminder
// table is written to the phone when it is connected. Under the desktop
// list, labRepeats names the appointments whose repeat the phone does not
// keep as it is, and what became of each.

#include "outlook/calendar_sync.h"
#include "outlook/ui/sync_window.h"

class QDateEdit;

class frmOlSyncCal : public SyncWindow
{
    Q_OBJECT

public:
    explicit frmOlSyncCal(QWidget *parent = nullptr);

    CalendarSync sync;
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 2> optApp{};
    QDateEdit *pkDataFrom = nullptr;
    QCheckBox *chkTo = nullptr;
    QDateEdit *pkDataTo = nullptr;
    QLabel *labRepeats = nullptr;

    void Form_Load() override;
    void reloadDesktopSide() override;
    void pSync_Click();
    void optApp_Click();
    void chkTo_Click();
    void pkDataFrom_Change();
    void pkDataTo_Change();

protected:
    void InitLang() override;
    QStringList headers() const override;
    QList<int> entryIndices(int side) const override;
    QStringList rowTexts(int side, int index) const override;
    bool tick(int side, int index) const override;
    void setTick(int side, int index, bool state) override;
    int totalOf(int side) const override;
    int tickedOf(int side) const override;
    bool defaultTicks() override;
    bool hidesTargetTicks() const override { return false; }

private:
    void showRepeatNotes();

    bool loading_ = false;
};
