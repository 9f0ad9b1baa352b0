#pragma once
// The start the main window's tests share: a new run's program state with
// an empty SMS archive folder, and the main window loaded for a model in a
// language and shown. Header only: for the tests that link the windows.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/app_paths.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QDir>
#include <QTest>

namespace MainWindowFixture {

// Program state as a new run finds it, settings at their defaults and the
// SMS archive an empty folder with its "in" and "out" folders.
inline void freshState()
{
    TestSupport::resetProgramState();
    resetCurrentViewForTests();
    Modulo1::LoadSettings();
    AppSettings.SMSArcDir = QDir(AppPaths::programFolder()).filePath("sms");
    QDir().mkpath(AppSettings.SMSArcDir + "/in");
    QDir().mkpath(AppSettings.SMSArcDir + "/out");
}

// The main window loaded for `model` in `language` and shown; null when it
// did not show.
inline frmMain *shown(quint8 model, int language = StringTable::English)
{
    PhoneModel = model;
    LangBase = StringTable::BaseOf(language);
    Modulo1::InitTables();
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->show();
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

} // namespace MainWindowFixture
