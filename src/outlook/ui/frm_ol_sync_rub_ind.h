#pragma once
// The address-book synchronisation window (WaitOwner 7): the desktop
// contacts above, the address book below, the direction, the case option,
// and the run of AddressBookSync.

#include "outlook/address_book_sync.h"
#include "outlook/ui/sync_window.h"

class frmOlSyncRubInd : public SyncWindow
{
    Q_OBJECT

public:
    explicit frmOlSyncRubInd(QWidget *parent = nullptr);

    AddressBookSync sync;
    QCheckBox *chkCase = nullptr;

    void Form_Load() override;
    void reloadDesktopSide() override;
    void pSync_Click();
    void chkCase_Click();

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
    void mousePressEvent(QMouseEvent *event) override;
};
