#pragma once
// The SMS composer frmSMS: the one window in which the user writes an SMS,
// a new message, a reply, or a change to a message stored on the phone or
// in the disk archive. Recipient (one number, with the recipients' combo;
// or a distribution list), options (service centre, normal or flash, status
// report), validity, the message with its counters, the long-message and
// EMS options, the EMS pickers and the text-file buttons.
//
// It has one program-wide instance (Forms::instance<frmSMS>()), made and
// loaded by its opener, and unloaded (deleted) when it closes. Its openers
// follow one protocol, frmSMS::Open: the main window disabled, the composer
// made (its load sequence runs), caption, opening context and fields set, the
// composer shown modeless, and a wait until its closing steps have run.
// While it is open, a command to the phone shows the wait window over it
// (WaitOwner 1).
//
// The text rules (counting, limits, preparation, check, validity) are the
// pure functions of sms/composer/composer_text_rules.h and
// validity_period.h; the recipients' entries live in
// sms/composer/recipient_list.h. The window only reads its controls, calls
// them and shows their results.

#include "sms/composer/composer_text_rules.h"
#include "sms/composer/recipient_list.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class MessageTextBox;
class OutsideSmsLink;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

// Why the composer was opened. Tag carries the same as text for the send
// and save commands; Mode says it without reading the text ("1" is both a
// new archive message and a reply, a stored message's row text can be "1").
// An opener sets both with frmSMS::setOpening.
enum class ComposerMode {
    NewPhone,     // Tag "0": a new message in the phone context
    NewArchive,   // Tag "1": a new message in the disk-archive context
    Reply,        // Tag "1": a reply to a received message
    EditPhone,    // Tag = the row text: a change of a message in a phone folder
    EditArchive,  // Tag = the row text: a change of a message of the disk archive
};

class frmSMS : public QWidget
{
    Q_OBJECT

public:
    explicit frmSMS(QWidget *parent = nullptr);
    ~frmSMS() override;

    // The opening protocol. `preset` sets caption, opening context and
    // fields after the load; `giveFocus` activates the shown window (reply
    // and change). Returns when the composer's closing steps have run. While
    // a composer is open already, it is brought to the front instead.
    static void Open(const std::function<void(frmSMS &)> &preset, bool giveFocus = false);

    // The opening context, Mode and Tag set together: Tag "0" for a new
    // message in the phone context, "1" for a new message in the archive
    // context and for a reply, and for a change the text of the message's
    // row (`rowText`, its slot or archive index as the list shows it).
    void setOpening(ComposerMode mode, const QString &rowText = QString());
    QString Tag;
    ComposerMode Mode = ComposerMode::NewPhone;
    // Names of the EMS sounds, indices 1 to 10 (element 0 unused).
    std::array<QString, 11> SoundNames;
    // The recipients' combo: its entries and RecipientNumbers.
    SmsComposer::RecipientList Recipients;
    bool FollowNumberInCombo = false;

    // --- Load, captions, modes and closing -----------------------------------
    void Form_Load();
    void InitLang();
    void chkLong_Click();
    void chkEMS_Click();
    void pAnnulla_Click();
    // The closing steps; running them again changes nothing.
    void CloseSteps();

    // --- Text rules ------------------------------------------------------------
    // The effective length of `text`; given the whole message it also sets the
    // message box's limit.
    int Lunghezza(const QString &text);
    QString TestoSMS(const QString &text) const;
    int TestoValido(const QString &prepared) const;
    // From txtTempo and cmbTempo; "ERRORE" for a value without a period.
    QString CalcolaValidita() const;
    void txtMess_Change();
    void txtMess_GotFocus();
    void txtMess_KeyDown();
    void txtMess_KeyUp();
    void txtMess_MouseUp();
    // The options the counts depend on, as the controls stand.
    SmsComposer::MessageOptions messageOptions() const;
    // The message text, line breaks as CR LF, and setting it by code.
    QString messageText() const;
    void setMessageText(const QString &text);
    // An opener's text: the long option ticked first when the text and the
    // appended line do not fit one message, then the text set.
    void presetText(const QString &text);
    // Selects the character of the message whose prepared form
    // (TestoSMS) has position `preparedPos` (1-based), and gives the
    // message box the focus: what the send and save commands show when
    // TestoValido refuses a character.
    void selectPreparedCharacter(int preparedPos);

    // --- EMS elements and text sources ---------------------------------------------
    void pInsertImg_Click();
    void pInsertIcoEMS_Click();
    void pInsertSoundEMS_Click();
    void ScrollIcoSMS_Change();
    void ScrollIcoEMS_Change();
    void ScrollSoundEMS_Change();
    void pApriTXT_Click();
    void pSalvaTXT_Click();
    void pGetAppunti_Click();

    // --- Sending and saving (frm_sms_send.cpp, frm_sms_save.cpp) ------------------
    // Send: checks, then the independent long parts, the change of a stored
    // message on the phone, or the plain send (with the archive copy).
    void pInvia_Click();
    void InviaLongSMS(bool statusReport, const QString &dcs);
    // Save: checks, then stored in the phone, kept in the disk archive, or a
    // stored message changed.
    void pSalva_Click();
    // The alternative send mode: Ctrl+Shift+F12 switches it, pInviaW sends
    // through the outside SMS program.
    void Form_KeyDown(int keyCode, int shift);
    void pInviaW_Click();
    // True while the alternative send mode is on (pInviaW shown).
    bool alternativeSendMode() const;

    // --- Distribution lists (frm_sms_lists.cpp) ----------------------------------------
    // A click on a recipient option: one number (0) or a distribution list (1).
    void optLD_Click(int index);
    // Refills cmbListe from the list file, the first list selected.
    void SetCmbListe();
    // The distribution-list editor, modal over the composer.
    void pEditList_Click();
    // Sends the message to every member of list `listIndex` (1-based) after
    // the confirmation window; a failure asks to retry, skip or stop.
    void InviaLD(quint8 &listIndex, bool statusReport, const QString &dcs);

    // --- Recipients ------------------------------------------------------------------
    void SetCmbRubrica();
    void AggiungiAcmbRub(const QString &name, const QString &number);
    void cmbRub_Click();
    void txtNum_Change();

    // --- Controls --------------------------------------------------------------------
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optLD{};
    QLineEdit *txtNum = nullptr;
    QComboBox *cmbRub = nullptr;
    QComboBox *cmbListe = nullptr;
    QPushButton *pEditList = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtSMSC = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QRadioButton *, 2> optTipo{};
    QLabel *Label3 = nullptr;
    QCheckBox *chkRicevuta = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtTempo = nullptr;
    QComboBox *cmbTempo = nullptr;
    QGroupBox *Frame4 = nullptr;
    MessageTextBox *txtMess = nullptr;
    QCheckBox *chkLong = nullptr;
    QCheckBox *chkEMS = nullptr;
    QWidget *boxShort = nullptr;
    QLabel *Label5 = nullptr, *labChMax = nullptr, *Label7 = nullptr, *labChUsati = nullptr;
    QLabel *Label10 = nullptr, *labChDisp = nullptr;
    QWidget *boxLong = nullptr;
    QLabel *Label6 = nullptr, *labChLong = nullptr, *Label8 = nullptr, *labChDispLong = nullptr;
    QLabel *Label9 = nullptr, *labSMSLong = nullptr;
    QLabel *Label11 = nullptr, *labPos = nullptr;
    QLabel *Label12 = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *boxIcoSMS = nullptr, *boxIcoEMS = nullptr, *boxSoundEMS = nullptr;
    std::array<QLabel *, 3> labInfo{};
    QLabel *picIcoSMS = nullptr, *picIcoEMS = nullptr, *labSoundEMS = nullptr;
    QScrollBar *ScrollIcoSMS = nullptr, *ScrollIcoEMS = nullptr, *ScrollSoundEMS = nullptr;
    QPushButton *pInsertImg = nullptr, *pInsertIcoEMS = nullptr, *pInsertSoundEMS = nullptr;
    QToolButton *pApriTXT = nullptr, *pSalvaTXT = nullptr, *pGetAppunti = nullptr;
    QCheckBox *chkSaveArc = nullptr;
    QPushButton *pInvia = nullptr;
    QPushButton *pSalva = nullptr;
    QPushButton *pAnnulla = nullptr;
    QPushButton *pInviaW = nullptr;
    QLabel *labPath = nullptr;
    // Under the message: the line the composer appends (SmsSignature),
    // shown while the message will carry it.
    QLabel *labFirma = nullptr;

    // labChMax's tag: the longest long message with EMS parts.
    QString labChMaxTag() const;

signals:
    // The closing steps have run.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls, frame by frame, and the window's layout of them.
    void buildControls();
    // Number: one number or a list, the number, the recipients' and the
    // lists' combos, the list editor's button.
    void buildNumberFrame();
    // Options: service centre, normal or flash, status report.
    void buildOptionsFrame();
    // Validity: the value and its period.
    void buildValidityFrame();
    // Message: the text box, the long-message and EMS ticks, the text-file
    // buttons, then the counters and the pickers, laid out together.
    void buildMessageFrame();
    // The counters of a short and of a long message (one shown at a time)
    // and the cursor's position.
    void buildCounters();
    // The EMS pickers: pictures, animations and sounds.
    void buildPickers();
    // One picker in Picture1: its caption (labInfo(info)) above the insert
    // button, the preview and the scroll bar through `count` elements.
    void buildPickerRow(QWidget *&box, const char *boxName, int info, QLabel *&view, const char *viewName,
                        QScrollBar *&scroll, const char *scrollName, int count, QPushButton *&insert,
                        const char *insertName);
    // The foot: the archive tick and the command buttons (and the hidden
    // path label); returns the row of buttons.
    QHBoxLayout *buildFoot();
    void connectHandlers();
    void askForPhonebook();
    void applyStoredChoices();
    void insertMarker(const QString &marker);
    // What the send and save commands make a message of.
    struct Keeping {
        QString prepared;   // TestoSMS of the message
        QString validity;   // CalcolaValidita
        bool statusReport = false;
        QString dcs;        // "00" normal, "F0" flash
    };
    // The checks the send and save commands share: the service centre taken
    // over when valid, the number (single-number mode), the text and the
    // validity period; a refused field gets a beep, the focus and its
    // selection. False when refused; else `k` holds the message's parts.
    bool checkBeforeKeeping(Keeping &k);
    // Shows the composer again and gives it the focus after a failure.
    void showAgain();
    // The title of the result boxes, and the key of the main window's node.
    static QString boxTitle();
    static QString selectedNodeKey();
    void sendPlain(const QString &sentText, QString &validity, bool statusReport, const QString &dcs);
    // The change of the stored message at `slot`, its memory `selected`:
    // deleted, stored anew and sent from the phone's memory.
    void sendChangedStoredMessage(int slot, bool selected, const QString &sentText, QString &validity,
                                  bool statusReport, const QString &dcs);
    void storeInPhone(const QString &savedText, QString &validity, bool statusReport, const QString &dcs, bool toSim);
    void saveInDiskArchive(const QString &savedText, QString &validity, bool statusReport, const QString &dcs);
    void changeArchivedMessage(const QString &savedText, QString &validity, bool statusReport, const QString &dcs);
    void pokeOutsideProgram(const QString &item, const QString &text);
    int maxChars() const;
    bool closingDone_ = false;
    // The link of the alternative send mode, made when the mode first comes on.
    std::unique_ptr<OutsideSmsLink> outside_;
};
