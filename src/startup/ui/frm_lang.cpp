/*
 * Builds one row per language, a flag beside a radio button, and stores the index of the checked
 * button as the dialog ends. The constructor finishes by preselecting a row, so the dialog is
 * complete before it is shown. The OK button only accepts; QDialog then calls done, which stores
 * the choice before the dialog closes. The row number 0 to 3 serves as array slot, flag number and
 * stored language alike, so these orders must stay in step.
 */
#include "startup/ui/frm_lang.h"

#include "startup/language_choice.h"
#include "startup/ui/startup_pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each language is named in itself, so the names are fixed.
const char *const kLanguageNames[4] = {"&Italiano", "&English", "&Fran\u00e7ais", "&Deutsch"};

} // namespace

frmLang::frmLang(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLang"));
    setWindowTitle(QStringLiteral("Select language"));
    setModal(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < 4; ++i) {
        Picture1[i] = new QLabel(this);
        Picture1[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[i]->setPixmap(StartupPictures::LanguageFlag(i, QSize(30, 20), ratio));
        // The buttons share one parent, which makes them exclusive: checking one clears the others
        // without a button group.
        optLang[i] = new QRadioButton(QString::fromUtf8(kLanguageNames[i]), this);
        optLang[i]->setObjectName(QStringLiteral("optLang_%1").arg(i));
        grid->addWidget(Picture1[i], i, 0);
        grid->addWidget(optLang[i], i, 1);
    }
    grid->setColumnStretch(1, 1);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setMinimumWidth(90);
    connect(Command1, &QPushButton::clicked, this, &frmLang::Command1_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(240);

    Form_Load();
}

int frmLang::ShowModal(QWidget *owner)
{
    frmLang dialog(owner);
    dialog.exec();
    // With nothing checked, -1 becomes 0 here, the same fallback that Form_Unload stores, so the
    // result matches the stored language.
    return dialog.SelectedLanguage() < 0 ? 0 : dialog.SelectedLanguage();
}

int frmLang::SelectedLanguage() const
{
    for (int i = 0; i < 4; ++i) {
        if (optLang[i]->isChecked())
            return i;
    }
    return -1;
}

void frmLang::Form_Load()
{
    // The value indexes the array unchecked, so it has to lie within 0 to 3.
    optLang[Startup::PreselectedLanguage()]->setChecked(true);
}

void frmLang::Command1_Click()
{
    accept();
}

void frmLang::Form_Unload()
{
    // A repeated call to done must not store the choice twice.
    if (m_unloaded)
        return;
    m_unloaded = true;
    const int language = SelectedLanguage();
    Startup::StoreLanguage(language < 0 ? 0 : language);
}

void frmLang::done(int result)
{
    // OK, Escape and the close box all end here: the choice is stored on
    // every way out.
    Form_Unload();
    QDialog::done(result);
}
