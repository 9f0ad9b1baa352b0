/*
 * Takes the place of the main window's display while an instance lives, from the install in its
 * constructor to the null one in its destructor, and turns the calls into values a test can read.
 */
#pragma once
// Records what module code shows on the main window (for tests).

#include "platform/main_window_display.h"

#include <QStringList>

class DisplayRecorder : public MainWindowDisplay::Display
{
public:
    DisplayRecorder() { MainWindowDisplay::install(this); }
    ~DisplayRecorder() override { MainWindowDisplay::install(nullptr); }

    QStringList panel5;          // every text put into panel 5
    int treeRebuilds = 0;
    bool enabled = true;
    int disabledTimes = 0;
    bool progressShown = false;

    void setStatusText(int panel, const QString &text) override
    {
        if (panel == 5)
            panel5 << text;
    }
    void showProgress(double, double) override { progressShown = true; }
    void setProgress(double) override {}
    void hideProgress() override { progressShown = false; }
    void setEnabled(bool on) override
    {
        enabled = on;
        // Counts calls, not changes: disabling twice in a row adds 2.
        disabledTimes += on ? 0 : 1;
    }
    void rebuildTree() override { ++treeRebuilds; }
};
