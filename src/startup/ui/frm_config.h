#pragma once
// The settings dialog: the link (port, speed, cable lines) and the program's
// options on three tabs. OK applies the link choice to the link's serial
// port, stores everything under the current model's title and rewrites
// config.ini; Cancel stores nothing.

#include "startup/config_apply.h"
#include "startup/port_choice.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class SerialPort;

class frmConfig : public QDialog
{
    Q_OBJECT
public:
    // `link` is the serial port of the link (the main window's); it is only
    // changed when the user confirms.
    explicit frmConfig(Startup::LinkPortControl &link, QWidget *owner = nullptr);

    // Shows the dialog modally over `owner` on the main window's link port.
    static void ShowModal(Startup::LinkPortControl &link, QWidget *owner);
    // The same on a serial port of the link, and on the program's own
    // (MSComm1), as the options menu opens it.
    static void ShowModal(SerialPort &link, QWidget *owner);
    static void ShowModal(QWidget *owner);

    // The tab keys, by tab index: "tGen", "tRub", "tSMS".
    static QString TabKey(int index);

    QTabWidget *tabSettings = nullptr;
    QWidget *fraGeneral = nullptr;
    QWidget *fraRubrica = nullptr;
    QWidget *fraSMS = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // General tab: the link.
    QGroupBox *Frame2 = nullptr;
    QLabel *labCom = nullptr;
    QLabel *labPortDevice = nullptr; // the device of the chosen port
    QComboBox *cboPort = nullptr;
    QToolButton *pRefreshPort = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboBaud = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cboCavo = nullptr;
    // General tab: options.
    QGroupBox *Frame3 = nullptr;
    QCheckBox *chkNoSS = nullptr;
    QCheckBox *chkAutoConn = nullptr;
    QCheckBox *chkApriOPs = nullptr;
    QGroupBox *Frame1 = nullptr;
    QCheckBox *chkWin = nullptr;
    QCheckBox *chkSound = nullptr;

    // Phonebook tab.
    QGroupBox *Frame4 = nullptr;
    QCheckBox *chkApriRub = nullptr;
    QCheckBox *chkSalvaRub = nullptr;
    QCheckBox *chkRicRub = nullptr;
    QLabel *labPrefix = nullptr;
    QLineEdit *txtPrefix = nullptr;
    QGroupBox *frameCal = nullptr;
    QCheckBox *chkRicCal = nullptr;
    QCheckBox *chkShowCal = nullptr;

    // SMS tab.
    QGroupBox *Frame6 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtDir = nullptr;
    QToolButton *pBrowse = nullptr;
    QCheckBox *chkApriArc = nullptr;
    QCheckBox *chkRicSMS = nullptr;
    QCheckBox *chkNotSMS = nullptr;
    QCheckBox *chkSaveSMS = nullptr;
    QCheckBox *chkSaveSMSin = nullptr;
    QCheckBox *chkArchiveTextSMS = nullptr;
    QGroupBox *Frame7 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtTempo = nullptr;
    QComboBox *cmbTempo = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QRadioButton *, 2> optTipo{};
    QLabel *Label3 = nullptr;
    QCheckBox *chkRicevuta = nullptr;

    void Form_Load();
    void InitLang();
    void InitControls();
    void SetCOMPort(int port);
    // The chosen port (0 for IrDA); none when the list offers no choice.
    std::optional<int> GetCOMPort();
    void cboPort_Click();
    void pRefreshPort_Click();
    void pBrowse_Click();
    // False (and the focus kept in the box) when the archive folder is empty.
    bool txtDir_Validate();
    void cmdOK_Click();
    void cmdCancel_Click();

    // What the controls hold now, as the apply sequence takes it over.
    Startup::ConfigOptions OptionsFromControls() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGeneralTab();
    void buildPhonebookTab();
    void buildSmsTab();
    void enableLinkLists();

    Startup::LinkPortControl &m_link;
    Startup::PortList m_ports;
};
