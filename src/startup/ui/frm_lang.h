#pragma once
// The language dialog: four languages, each named in itself beside its flag.
// Whichever way the dialog closes, the language selected then is stored and
// becomes the language of the texts.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

class frmLang : public QDialog
{
    Q_OBJECT
public:
    explicit frmLang(QWidget *owner = nullptr);

    // Shows the dialog modally over `owner`; returns the language stored.
    static int ShowModal(QWidget *owner);

    std::array<QRadioButton *, 4> optLang{};
    std::array<QLabel *, 4> Picture1{};
    QPushButton *Command1 = nullptr;

    // The language of the first selected option, scanning 0 to 3; -1 when
    // none is selected.
    int SelectedLanguage() const;

    void Form_Load();
    void Command1_Click();
    void Form_Unload();

    void done(int result) override;

private:
    bool m_unloaded = false;
};
