#pragma once
// The phonebook synchronisation window (WaitOwner 8): the desktop
// contacts' numbers above, one phonebook memory (SyncPhonebookIndex when
// the window loads) below, the direction, and the run of PhonebookSync.

#include "outlook/phonebook_sync.h"
#include "outlook/ui/sync_window.h"

class frmOlSyncRub : public SyncWindow
{
    Q_OBJECT

public:
    explicit frmOlSyncRub(QWidget *parent = nullptr);

    PhonebookSync sync;

    void Form_Load() override;
    void reloadDesktopSide() override;
    void pSync_Click();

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
};
