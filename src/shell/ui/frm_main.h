#pragma once
// The main window: navigation tree, list area and panels, menus, toolbar and
// status bar. Its page procedures belong to the subsystems that own each
// page's data; the window only runs them (see the page dispatch).

#include "shell/feature_command.h"
#include "shell/list_rules.h"
#include "shell/nav_nodes.h"
#include "shell/page_dispatch.h"
#include "shell/toolbar_table.h"
#include "shell/tooltip_machine.h"
#include "startup/signal_meter.h"

#include <QHash>
#include <QMainWindow>
#include <QList>
#include <QSet>
#include <array>
#include <functional>

struct PhonebookPageRow;
namespace Search {
struct Hit;
}
class QAbstractButton;
class QHeaderView;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace ContactDetails {
struct Value;
}
namespace OrganiserPages {
struct ListRow;
}
namespace PageList {
struct Column;
}
namespace StatusTimer {
struct TickPlan;
}

class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // --- Lifecycle -------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void Sleep_Timer();

    // --- Page protocol and refresh ----------------------------------------
    void HideButtons();
    // The start that the label-and-value pages share: `view` becomes
    // CurrentView, the window is laid out and the page reset, the refresh
    // button (4) is shown but disabled while the page reads, and the list
    // is prepared for label and value rows (PageList::prepareKeyValueList).
    // Returns the refresh button.
    QAction *beginLabelValuePage(quint8 view, double valueDivisor);
    void Aggiorna();
    void AggiornaVis();
    // The page of the selected node shown again from memory after the
    // phonebooks or the address book changed (an import, a put into the
    // phone): AggiornaVis, and the address-book pages too, which it leaves
    // alone.
    void AggiornaVisRubriche();

    // --- Navigation tree --------------------------------------------------
    void InitLang();
    void Espandi(const QString &key);
    void D25Tree_NodeClick(QTreeWidgetItem *node);
    QTreeWidgetItem *nodeOf(const QString &key) const;
    static QString keyOf(const QTreeWidgetItem *node);
    static QString tagOf(const QTreeWidgetItem *node);
    // The key and the Tag of the selected node; empty when none is selected.
    QString selectedKey() const;
    QString selectedTag() const;
    // A node added below `parent` by a command (an archive folder made by
    // the user), and a node's key changed; neither runs a page.
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &caption, int image,
                             int selectedImage, int expandedImage, const QString &tag);
    void setNodeKey(QTreeWidgetItem *node, const QString &key);

    // --- Layout and splitter ----------------------------------------------
    void Form_Resize();
    // Mouse events of the splitter; x and y in twips inside the splitter,
    // button 1 the left button.
    void Splitter_MouseDown(int button, int shift, int x, int y);
    void Splitter_MouseMove(int button, int shift, int x, int y);
    void Splitter_MouseUp(int button, int shift, int x, int y);
    static constexpr int NoDrag = 2147483647;
    int SplitterDragX = NoDrag;
    qint16 SplitterTop = 0;
    QColor SplitterDragColor;

    // --- Menus and toolbar ------------------------------------------------
    // A menu item by name (and element index for control arrays).
    QAction *menuItem(const QString &name, int index = -1) const;
    // A menu (menu bar, submenu or context menu) by name.
    QMenu *menu(const QString &name) const;
    // Toolbar buttons by index (1 to 48) or by key.
    QAction *toolbarButton(int index) const;
    QAction *toolbarButton(const QString &key) const;

    // Status-bar panel i (1 to 5).
    QLabel *sbarPanel(int i) const;
    // Panel 5's text while a refresh runs, the same in every language.
    static inline const QString RefreshingText = QStringLiteral("Aggiornamento in corso...");
    // Makes this window the one module code shows its progress on
    // (platform/main_window_display.h).
    void installMainWindowDisplay();

    // --- Link control and connect handshake (link/ui/frm_main_link.cpp) -----
    // The connect command: opens the link and starts the connect chain, or
    // closes an open link.
    void Connetti();
    // The link is open (IrDA: the bridge socket is connecting or connected).
    bool PortaAperta() const;
    void PortaApri();
    // Leaves OBEX mode first when needed, closes the link, clears Connected.
    void PortaChiudi();
    // At start: the saved COM port is applied to the serial link.
    void Inizializza();
    // The two one-shot steps of the connect chain: echo off and menus on one
    // second after opening, the handshake one second later.
    void TimerEcho_Timer();
    void TimerGetT_Timer();
    // The reads that the options ask for right after a supported phone has
    // been identified (phonebooks and address book, organiser, SMS).
    void RunInitialReads();
    QTimer *TimerEcho = nullptr;
    QTimer *TimerGetT = nullptr;
    // The status timer's tick counters for its battery and signal polls; the
    // handshake presets them so that both polls come soon after connecting.
    int BatteryPollTicks = 0;
    int SignalPollTicks = 0;

    // The page procedures and commands each subsystem gives the main
    // window, declared here by subsystem and defined in its ui folder.

    // --- Phone status: status timer, identity, power and network pages (startup/ui/) ---
    // The status timer (one tick a second, from the first connection on):
    // notices a lost link, keeps the window's connected or disconnected look,
    // polls battery and signal, and shows the PC's clock. The LED tick (ten
    // a second) shows whether a command is in flight.
    void Timer1_Timer();
    void TimerLed_Timer();
    // The identity page (the phone's node), the power page ("ALIM") and the
    // network page ("RETE") with the signal graph.
    void ShowInfo();
    void ShowAlim();
    void ShowRete();
    QTimer *Timer1 = nullptr;
    QTimer *TimerLed = nullptr;
    // The signal readings of the network page's graph (SignalBox).
    SignalMeter SignalHistory;

    // --- Phonebook pages and commands (phonebook/ui/) ---
    // A phonebook page: view 0 SIM, 1 fixed-dialling SIM, 2 phone, 3 own
    // numbers, 4 the VIP book (shown as group 1's page), 31 to 39 the page
    // of caller group view - 31. Reads the four memories first when the
    // page's memory was never read and the phone is connected and idle.
    void ShowRubrica(int view);
    // Every phonebook memory read and the address book, sorted by name.
    void ShowRubricaCompleta();
    // Raises by one level the indent of the first selected row of `list`
    // (`index` is not read); false when no row is selected.
    bool IndentaItem(QTreeWidget *list, int index);
    // The 1-based index of the first row of the phonebook page that shows
    // `location` in its position column; 0 when none.
    int IndexDi(int location) const;
    // The first location of `memory` whose name is exactly `name`; 0 when none.
    int memoria(int memory, const QString &name) const;
    // The caller-group nodes of the tree captioned with the groups' names.
    void AggiornaGruppi();
    // The change-group submenu: nine items, captioned with the groups' names.
    void GeneraMenuCambioGruppo();
    // Add, edit and delete on the phonebook pages, by the selected node.
    void AddRubrica();
    void EditRubrica();
    void DelRubrica();
    // Every number of the loaded memories in the international form (or
    // only without the trunk zero of mobile numbers), then the merged page.
    void TogliZeriRub(bool noPrefix);
    // The send-to-phone dialog (frmInviaRub), modal, when a phonebook or the
    // address book is in memory and the link is connected and idle; then
    // the page again.
    void InviaRubrica();
    // Copy or move the selected rows: between SIM and phone memory (by the
    // page shown), into the address book, or from the address book into
    // memory `target` (0 SIM, 2 phone).
    void SpostaRub();
    void SpostaRubInRubInd();
    void SpostaRubInd(int target);
    // The contact pane (frameRI) for the contact of the selected row; with
    // no contact, every row "-" without its picture.
    void ShowDettagliRI();
    void clearContactPane();
    // The contact number picker for AddressBook(index): "CALL" or "SMS".
    void SelectNum(int index, const QString &action);

    // --- SMS on the phone: pages, detail view, commands (sms/ui/) ---
    // The SMS page of a folder: 0 received, 1 sent, 2 stored and not sent
    // (the phone's messages, read first when they never were and the phone
    // is connected and idle), 3 the phone-side archive (the disk archive on
    // models without a phone file system), 4 the disk archive, 255 the
    // phone-side archive; the archives are handed over to their own pages,
    // and `code` may come back changed (3 becomes 4 or 255).
    void ShowSMS(quint8 &code);
    // The message at `index` of the store the selected node stands for, in
    // txtSMS under the list; 0 shows nothing. Without `append` the box is
    // emptied first, shown at the end, and the message's row selected; with
    // it the view is added after what the box holds, and the box stays hidden.
    void ShowSMSTxt(int index, bool append);
    // Rich text in txtSMS: one run appended at the end in its own colour
    // (0 to 15 of the sixteen-colour palette; any other keeps the colour of
    // the text before), font, size in points, weight and slant; and the last
    // `count` characters given a palette colour. The caret stays at the end.
    void OutRTF(const QString &text, quint8 colour, const QString &fontName, qint16 fontSize, bool bold, bool italic);
    void SetColor(qint16 colour, qint16 count);
    // Deletes the messages selected in the list, after a question, from the
    // store of the selected node, and shows the folder again.
    void DelSMS();
    // The SMS summary page: the service centre and the messages of every
    // folder and store, read first where missing.
    void ShowSMSInfo();
    // The small picture of an SMS row: the message at `index` of a store
    // (0 the phone's, 1 the disk archive, 2 the phone-side archive).
    int SMS_Icon(int index, qint16 origin);
    // The start the SMS list pages share: the page protocol with
    // `folderCode` as SmsPageFolder, the message commands shown but off, the
    // list with the columns of folder `columnsOf`, the message pane empty.
    void beginSmsListPage(quint8 folderCode, int columnsOf);
    // The folder code of the SMS page on show (10: the disk archive's page,
    // 255: the phone-side archive's).
    quint8 SmsPageFolder = 0;
    // Unread messages of the phone's folders that the user has selected in
    // a list (SmsList::messageIdentity): they are shown as read when a list
    // shows them again, though the table keeps their status.
    QSet<QString> SmsSeen;
    // Copies the selected messages into another store after a question
    // (sms/ui/frm_main_sms_copies.cpp): target 0 the counterpart of the
    // selected folder (an archive's messages into the phone, the phone's
    // into the disk archive), 1 the phone-side archive, 2 the disk archive
    // from the phone-side archive.
    void SalvaSMS(int target);
    // The SMS files (sms/ui/frm_main_sms_files.cpp): the selected messages
    // as text files (one selected: a file the user names, then opened;
    // otherwise one file each into a folder the user picks), or as one CSV
    // file; another program's SMS text export read into the disk archive.
    void SalvaSMSFileTxt(int selectedCount);
    void SalvaSMSFileCsv();
    void ImportaSMSFileApp(const QString &appName);

    // --- SMS composer and distribution lists (sms/composer/ui/) ---
    // A new message in the composer: a recipient from the current row
    // (fromRow), from contact label `labelIndex` (0 or more), or `number`
    // handed over by the number picker (labelIndex -2); in the disk-archive
    // context when the archive folder is selected and `archiveAllowed`, or
    // when no phone is connected. Waits until the composer has closed, then
    // shows the page again from memory.
    void InviaSMS(bool fromRow, bool archiveAllowed, int labelIndex, const QString &number);
    // A reply to the current row's message, in the composer.
    void RispondiSMS();
    // Asks, then sends the current row's message from the phone's storage;
    // false when it was not sent.
    bool InviaSMSdaTel();
    // Prints the detail views of the selected messages, one after another,
    // on the printer the user chooses (sms/ui/frm_main_sms_print.cpp).
    void StampaSMS();
    // The distribution-list editor, modal over the main window.
    void ShowListD();

    // --- SMS archive pages and commands (sms/archive/ui/) ---
    // The disk archive's page and the phone-side archive's page: the
    // messages of the folder `folderKey` (a root key lists every message;
    // "SMS" stands for the root and comes back as its key). The disk
    // archive is read first when it was not; the phone-side archive when it
    // was not and the phone is connected (without a phone and without an
    // earlier read, one "Unavailable" row).
    void ShowSMSArchive(QString &folderKey);
    void ShowSMSArchiveMobile(QString &folderKey);
    // The edit and reply commands for the selected message; the selected
    // row's bold mark removed.
    void SetCmdSMS();
    // Moves the selected phone messages into the disk archive (target 0)
    // or the phone-side archive (any other), then shows the list again.
    void SpostaSMS(qint16 target);
    // Opens the selected stored message of a phone folder, or an outgoing
    // message of the disk archive, in the composer to change it; shows the
    // page again when the composer has closed.
    void EditSMS();
    // The message pane's tooltip: the contact of a phone number selected in
    // the text.
    void txtSMS_MouseDown();
    void txtSMS_MouseUp();
    // The disk-archive folder commands of the tree's context menu popSMA,
    // and its opening by the right mouse button or the context-menu key.
    void D25Tree_MouseDown(int button, int x, int y);
    void D25Tree_KeyUp(int keyCode);
    void popSMANewFolder_Click();
    void popSMARename_Click();
    void popSMADelete_Click();
    // SMS rows dragged from the list over and onto the tree's folders;
    // x and y in the tree's viewport. DragOver returns false where a drop
    // is refused.
    bool D25Tree_DragOver(int x, int y, const QString &sourceKey);
    void D25Tree_DragDrop(int x, int y, const QString &sourceKey, const QList<int> &numbers);
    // The node shown as the drop target (none: no highlight).
    void setDropHighlight(QTreeWidgetItem *node);

    // --- OBEX: phone file system and FlexMemory (obex/ui/) ---

    // --- Address book pages and commands (addressbook/ui/) ---
    // The address-book page: every contact (group 99) or one caller
    // group's (0 to 8); `detailOnly` only follows the detail-pane button.
    // Reads the book first when the phone is connected and it never was.
    void ShowRubricaIndirizzi(bool detailOnly, int group);
    // Edit AddressBook(index) in the contact form, and add a contact; the
    // "2" variants are the IrMC models' with the extended form. With
    // `refresh` the page is shown again with the same row selected.
    void EditRubricaIndirizzi(int index, bool refresh);
    void EditRubricaIndirizzi2(int index, bool refresh);
    void AddRubricaIndirizzi();
    void AddRubricaIndirizzi2();
    // Delete the selected contacts; put them into caller group `group`.
    void DelRubricaIndirizzi();
    void CambiaGruppoRubInd(int group);
    // The phone's own address-book database: `dataFile` chosen by the file
    // command, the index file asked for here (the save tells which one in
    // `indexFile`). 0 done, 1 failed, 2 the index file was not chosen.
    quint8 ApriRubIndFile(const QString &dataFile);
    quint8 SalvaRubIndFile(const QString &dataFile, QString *indexFile = nullptr);

    // --- Organiser pages and commands (organiser/ui/) ---
    // The reminder list (view 8) of the reminder models; the organiser
    // summary (view 17) and the list of one kind (view 18, "VEVENT",
    // "VTODO", "VNOTE", or "ALL" after a file was opened) of the organiser
    // models. Each reads the phone first when the organiser was not read
    // yet and the phone is connected and idle. The reminder list ListProm
    // and its handlers serve the reminder and the organiser lists; every
    // handler and command finds a row's item through its hidden column 6.
    void ShowCalendario();
    void ShowOrgInfo();
    void ShowOrg(const QString &kind);
    void ListProm_Click();
    void ListProm_ColumnClick(int position);
    void ListProm_DblClick();
    void ListProm_KeyUp(int keyCode, int shift);
    void ListProm_MouseUp(int button, int shift, int x, int y);
    // The reminder commands; on the organiser models they hand over to the
    // organiser's own (new item, editors, sending).
    void AddProm();
    void EditProm();
    void DelProm();
    void InviaProm();
    void AttivaProm();
    // The organiser's new item, sending a kind to the phone, and the
    // appointment, task and note editors' openers.
    void AddOrg(const QString &kind);
    void InviaOrgX55();
    void EditApp();
    void EditAtt();
    void EditNot();
    // The organiser file and printing.
    void ApriProm();
    void SalvaProm();
    void StampaProm();
    void StampaOrgX55();
    // The reminder list's sort: column key (0-based) and order (0
    // ascending); the pages keep the order the user last chose.
    Shell::ListSort ListPromSort;

    // --- Calls, clock, networks, locks and call divert (calls/ui/) ---
    // Call lists (frm_main_call_lists.cpp): kind 0 received, 1 missed,
    // 2 dialled; memory 0 the SIM phonebook.
    void ShowListFolder();
    void ShowList(int kind);
    void AddListToRub(int memory);
    void DelChiamate();
    // Voice calls and the credit query (frm_main_voice_call.cpp). TimerCall
    // is the call monitor (2000 ms), on only while a call is followed.
    void Chiama();
    void ChiamaNumero(const QString &number);
    void TimerCall_Timer();
    void ShowCredito();
    QTimer *TimerCall = nullptr;
    // Network selection and the network page's refresh (frm_main_networks.cpp).
    // show: the pSelRete button's state, 1 pressed, 0 released.
    void ShowSelRete(int show);
    void AggiornaRete();
    void ListaRetiDisp_DblClick();
    void ListaRetiDisp_KeyUp(int keyCode);
    void ListaRetiPref_DblClick();
    void ListaRetiPref_KeyUp(int keyCode);
    // AggiornaRete is running; the code of a network chosen meanwhile,
    // registered when it ends (empty for none).
    bool NetworkRefreshing = false;
    QString PendingOperator;
    QLabel *labRetiDisp = nullptr;
    QLabel *labRetiPref = nullptr;
    // The clock page (frm_main_clock.cpp).
    void ShowDataOra();
    bool ControllaNum(const QString &value, int min, int max) const;
    void pImpostaOra_Click();
    void pSincrOra_Click(int index);
    // Change and focus of the phone row's boxes.
    void txtCell_Change(QLineEdit *box);
    void txtCell_GotFocus(QLineEdit *box);
    // The timers and handlers above, set up once by the constructor
    // (frm_main_calls_setup.cpp).
    void setUpCalls();
    // The locks page ("BLOCK"): the nine locks with their state and, for
    // the barrings, the classes they bar; read from the phone while
    // connected and not read yet.
    void ShowBlocchi();
    // Locks the selected lock when it is off, unlocks it when it is on: the
    // keypad at once, the others through the code dialog frmBlocco.
    void CambiaBlocco();
    // The call-divert folder ("TRASF", four reasons) and the page of one
    // reason ("TRASF0" to "TRASF3"), read from the phone when not read yet.
    void ShowTrasfFolder();
    void ShowTrasferimenti(int reason);
    // On a reason page: the toolbar's switch turns an active divert off;
    // otherwise (or from the list) the editor frmTrasf opens.
    void EditTrasf(bool fromToolbar);
    // Erases the divert of the selected row (the phone's other classes of
    // the reason are registered again).
    void DelTrasf();

    // --- Melodies, logos and pictures (media/ui/) ---
    // The ring-tone page ("MEL"): when connected and idle reads the ring
    // tone, volume and custom melody slots, then alert mode and vibration,
    // and shows the panel frameMidi (disabled while not connected).
    void ShowMidi();
    // The panel's controls. The option buttons and the vibration box send
    // only on the user's click, never when a reading fills them.
    void optAlert_Click(int index);
    void chkVib_Click();
    void pPlay_Click();
    void pStop_Click();
    void pSetMidi_Click();
    void Command1_Click();
    void SliderMelodia_Change();
    void SliderVolume_Change();
    // Saves the local copy of the custom melody the tone slider stands on.
    void SalvaMidi();

    // --- Own files, printing, import and export (files/ui/) ---
    // The file commands of the selected tree node: save the phonebooks
    // and/or the address book to a file (the chooser's filter decides the
    // format), open a file into memory and show its page, and the print
    // window with the node's entry preselected.
    void SalvaRubrica();
    void ApriRubrica();
    void StampaRubrica();
    // The import/export window, modal; with more than one row of the list
    // selected it opens with the address book ticked for export.
    void ShowIE();

    // --- Desktop contact and calendar synchronisation (outlook/ui/) ---
    // The launchers of the three synchronisation windows: each reads what
    // it needs when it is not in memory, opens its window over the disabled
    // main window, waits until it closes and shows the page again.
    void SyncRubInd();
    void SyncRub(int memory);
    void SyncCal();

    // --- Search (search/ui/) ---
    // The search command: the search window (made and shown when it does
    // not exist) with the store boxes of `stores` ticked (bit i for box i,
    // as Shell::searchBoxesFor gives them for the page on show).
    void ShowSearch(int stores);
    // A search result shown: the page of its store, its line selected and
    // scrolled into view, a contact's details or a message's text. The
    // result row's key and first column name the store and the item; a
    // contact's row is found by its index in the table (Search::Hit::element),
    // a call-list line by the number the result stands for.
    void ShowSearchResult(const Search::Hit &hit);

    // --- Commands: list area, menus, toolbar, detail labels -------------
    // Pages keep each row's key in column 0 under RowKeyRole, and a column's
    // key ("D" for the date column) in the header item under ColumnKeyRole.
    static constexpr int RowKeyRole = Qt::UserRole;
    static constexpr int ColumnKeyRole = Qt::UserRole;

    // List area events. Button 1 left, 2 right, 4 middle; shift: the
    // modifier bits (1 Shift, 2 Ctrl, 4 Alt); x and y in the list's pixels.
    void List1_Click();
    void List1_DblClick();
    void List1_KeyUp(int keyCode, int shift);
    void List1_ColumnClick(int position);
    void List1_LostFocus();
    void List1_MouseUp(int button, int shift, int x, int y);
    void List1_MouseMove(int button, int shift, int x, int y);
    void TimerDrag_Timer();
    // The selected flag of every row, remembered and put back around a drag.
    void DragDrop_SaveList();
    void DragDrop_RestoreList();
    // The list's current row (its selected item) and its 1-based index (0 for none).
    QTreeWidgetItem *currentRow() const;
    int currentRowIndex() const;
    // The address-book contact the current row stands for, by the index the
    // row carries (any page that lists contacts); -1 for none.
    int currentRowContact() const;
    // Column n (1-based) of a row; empty for no row.
    static QString columnText(const QTreeWidgetItem *row, int column);
    // The list's sort: pages switch it on with the key and order to apply;
    // the column-header click changes key and order and sorts again.
    void setListSorting(bool sorted, const Shell::ListSort &sort);
    Shell::ListSort listSort() const { return listSort_; }
    bool listSorted() const { return listSorted_; }

    // Menus and context menus: the items with a rule of their own. The
    // other items run their fixed steps (shell/menu_bindings.h).
    void mnuTConn_Click();
    void mnuTDisc_Click();
    void mnuTSearch_Click();
    void mnuTSpegni_Click();
    void mnuTEsci_Click();
    void mnuRubRic_Click();
    void mnuRubSRI_Click();
    void mnuRubNorm_Click(int index);
    void mnuSMSSalvaA_Click();
    void mnuSMSSalvaS_Click();
    void mnuSMSNotifica_Click();
    void mnuOConf_Click();
    void mnuOLingua_Click();
    void mnuHInfo_Click();
    void popREdit_Click();
    void popRDel_Click();
    void popRGrp_Click(int index);
    void popSSA_Click();
    void popSSS_Click();
    void popSSFile_Click(int index);
    void popLAdd_Click();
    void popRINSMS_Click();
    void popRINCall_Click();

    // Toolbar and its own tooltip. x is in the toolbar's pixels.
    void Toolbar1_ButtonClick(QAction *button);
    void Toolbar1_MouseMove(int button, int shift, int x, int y);
    void TIPTimer_Timer();
    void D25Tree_MouseMove();
    const ToolTipMachine &toolTipState() const { return tip_; }

    // Contact detail labels and the windows that open over the main window.
    void labRI_Click(int index);
    void ShowLogo();
    void ShowBrunvexor();
    // Hides and disables the main window while `child` is open; its close
    // gives the main window back, enabled and focused.
    void openOverMainWindow(QWidget *child);

    // Runs a feature command. False when it did not run or reported a failure.
    bool runCommand(const CommandCall &call);
    // Where the user's commands enter the window (shell/user_commands.h):
    // `handler` runs, as one command of the user's, when `item` is
    // triggered (by the mouse or its key), `button` clicked, or a column of
    // `header` clicked (the handler gets the column's logical index).
    void onUserCommand(QAction *item, std::function<void()> handler);
    void onUserCommand(QAbstractButton *button, std::function<void()> handler);
    void onUserCommand(QHeaderView *header, std::function<void(int)> handler);

    // --- Controls ---------------------------------------------------------
    QTreeWidget *D25Tree = nullptr;
    QTreeWidget *List1 = nullptr;
    QWidget *Splitter = nullptr;
    QWidget *SignalBox = nullptr;
    QTextEdit *txtSMS = nullptr;
    QGroupBox *frameReti = nullptr;
    QTreeWidget *ListaRetiDisp = nullptr;
    QTreeWidget *ListaRetiPref = nullptr;
    QGroupBox *frameRI = nullptr;
    std::array<QLabel *, 9> IcoRI{};
    std::array<QLabel *, 9> labRIDet{};
    std::array<QLabel *, 9> labRI{};
    QGroupBox *frameMidi = nullptr;
    std::array<QLabel *, 5> labMel{};  // 0 the tone's value, 1 to 4 captions
    QLabel *labVol = nullptr;
    QSlider *SliderMelodia = nullptr;
    QSlider *SliderVolume = nullptr;
    QToolButton *pPlay = nullptr;
    QToolButton *pStop = nullptr;
    QPushButton *pSetMidi = nullptr;
    QPushButton *Command1 = nullptr;
    std::array<QRadioButton *, 3> optAlert{};
    QCheckBox *chkVib = nullptr;
    QGroupBox *frameCal = nullptr;
    QTreeWidget *ListProm = nullptr;
    QGroupBox *frameOra = nullptr;
    QLabel *labPC = nullptr;
    QLabel *labCell = nullptr;
    std::array<QLabel *, 2> labD{};
    std::array<QLabel *, 2> labO{};
    QLineEdit *txtGGpc = nullptr, *txtMMpc = nullptr, *txtAApc = nullptr, *txtHpc = nullptr, *txtMpc = nullptr;
    QLineEdit *txtGGcell = nullptr, *txtMMcell = nullptr, *txtAAcell = nullptr, *txtHcell = nullptr, *txtMcell = nullptr;
    std::array<QPushButton *, 2> pSincrOra{};
    QPushButton *pImpostaOra = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QStatusBar *SBar = nullptr;
    QProgressBar *PBarMain = nullptr;
    std::array<QLabel *, 2> LedLibero{};
    QLabel *IcoBatt = nullptr;
    QLabel *IcoSegn = nullptr;
    QTimer *Sleep = nullptr;
    QTimer *TimerDrag = nullptr;
    QFrame *TIPBox = nullptr;
    QLabel *TIPLabel = nullptr;
    QTimer *TIPTimer = nullptr;

signals:
    // A page procedure was asked for (node click, refresh, redisplay). The
    // pages that are part of the program run right after.
    void pageRequested(const PageCall &call);
    // A feature command was asked for (list, menu, toolbar, detail label).
    // The commands that are part of the program run right after.
    void commandRequested(const CommandCall &call);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContentArea();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void setMenusForModel();
    void connectTree();
    void fillTree(const NavNodeList &nodes);
    // The tree pane as wide as its longest caption, within bounds, until the
    // user drags the splitter.
    void fitTreeToCaptions();
    void updateNodeIcon(QTreeWidgetItem *item);
    void runPage(const PageCall &call);
    // How deep runCommand and runPage are running now: a page the user's
    // command runs itself (both 0) is one the user asked for (PageReads).
    int commandDepth_ = 0;
    int pageDepth_ = 0;
    // What a page may ask the phone for what it lacks (one rule for every
    // page that reads). A silent phone (its last command unanswered, the
    // line probe after it too, and nothing heard since) is to a page as no
    // phone: each read would wait out its time-out, and one more silence
    // closes the link. The page shows what it lacks as unavailable, with
    // its Refresh on; the user's Refresh reads it again, and a read of the
    // refresh that meets silence ends the refresh's reads.
    //   pageReachesPhone: connected, and the phone not silent (or the
    // user's Refresh, before its reads stopped);
    //   pageMayRead: that, and the link idle (not inside another exchange).
    bool pageReachesPhone() const;
    bool pageMayRead() const;
    int refreshInterruptions_ = 0; // AtEngine::Interruptions() when the user's Refresh began
    void placeStatusBarItems();
    void savePlacement();
    void restorePlacement();
    void setCaption(const QString &name, int index, const QString &text);
    // Link control (link/ui/frm_main_link.cpp): the timers and commands of
    // the link, set up by the constructor.
    void setUpLink();
    void setConnectButton(int image, int tooltipKey);
    void handshakeIdentified();
    bool handshakeRunning_ = false;
    // Phone status (startup/ui/frm_main_status.cpp): the timers, the LEDs and
    // pictures of the status strip, set up by the constructor; the look of
    // the link as the status timer keeps it (its tick, without the polls),
    // also shown at once where the connect chain changes the link.
    void setUpStatus();
    void showLinkLook();
    void applyLinkLook(const StatusTimer::TickPlan &plan);
    bool ledsShown_ = false;
    // The ring-tone panel (media/ui/frm_main_midi.cpp), built by the
    // constructor; the sliders and option buttons shown from the values read.
    void buildMidiPanel();
    void showRingToneReading();
    // SMS archive (sms/archive/ui/): the page's shared steps, and the tree's
    // and pane's events, set up by the constructor.
    int fillArchiveRows(int origin, const QString &folderKey);
    // The SMS list sorted as the user chose (a column the list does not have
    // sorts by the number), its number column by default as wide as the
    // picture and the number in front need.
    void sortSmsRowsAsChosen();
    // The ends every SMS list page shares (the phone folders' too): the
    // first row selected and its message shown; the count and the page
    // enabled.
    void showFirstArchiveRow();
    void endArchivePage(int rows);
    // The steps of the page of a phone folder (ShowSMS): whether the page
    // lists the folder (false: an archive's page took over, or without the
    // phone and its messages the "not available" row stands); the folder's
    // rows, sorted, and their count; the menu commands on its rows.
    bool smsFolderListedHere(quint8 code);
    int fillSmsFolderRows(quint8 code);
    void enableSmsRowMenus(quint8 code);
    void setUpSmsArchive();
    void showSmsMenuOfArchive(const QString &key, const QPoint &globalPos);
    // SMS (sms/ui/frm_main_sms_commands.cpp): a new message read after the
    // phone's indication is shown, set up by the constructor.
    void setUpSms();
    void showNewSms(int slot);
    // Organiser (organiser/ui/frm_main_reminder_pages.cpp): the reminder
    // list's events and header, set up by the constructor; its sort applied.
    void setUpOrganiser();
    void applyListPromSort();
    // The steps the reminder list and the organiser lists share: the page
    // begun in ListProm (the view; refresh and the organiser buttons, all
    // off but opening a file, whose tooltip and saving's end in
    // `fileTipSuffix`; the columns and their sort; the tree node; the
    // calendar panel); the phone read with `read` when connected, idle and
    // not read yet, or, disconnected with nothing loaded, the one row that
    // says so (false); the rows shown, the first selected and the commands
    // for rows enabled (the first row, or null); the count and the end.
    void beginListPromPage(quint8 view, const QString &node, const QString &fileTipSuffix,
                           const QList<PageList::Column> &columns, const Shell::ListSort &sort);
    bool readListPromSource(const std::function<void()> &read);
    // The organiser read over IrMC, when due and the page may read.
    void readOrganiserIfDue();
    QTreeWidgetItem *showListPromRows(const QList<OrganiserPages::ListRow> &rows);
    void endListPromPage(const QString &statusText);
    // The alarm items' captions for the selected reminder row.
    void setAlarmCaptions(QTreeWidgetItem *row);
    // The address book's windows that lower floors open (addressbook/ui/
    // frm_main_addressbook.cpp), installed by the constructor.
    void setUpAddressBook();
    // One row of the contact pane: its value, look and picture.
    void showContactRow(int row, const ContactDetails::Value &value);
    // The steps of a phonebook page (phonebook/ui/frm_main_phonebook_pages.cpp):
    // its commands off, its file commands for the SIM and phone pages; the
    // memory read when never read (false: nothing to show, no phone, or a
    // silent phone, which only the user's refresh, `refreshing_`, reads
    // again); the rows in the list by name; the count and meter (memory -1:
    // a group page); the row commands on, with the row selected again; the
    // menus.
    void resetPhonebookPageCommands(int view);
    bool readPhonebookPageMemory(int memory);
    bool refreshing_ = false;
    void fillPhonebookList(const QList<PhonebookPageRow> &rows);
    void showPhonebookPageCount(int memory, int count);
    void enablePhonebookRowCommands(int view, int before);
    void showPhonebookPageMenus(int view);
    // The combo number picker that the contact and organiser editors open
    // (phonebook/ui/frm_main_phonebook_transfer.cpp), installed by the
    // constructor.
    void setUpNumberPickers();
    // Commands of the list, menus, toolbar and detail labels.
    void buildCommandControls();
    void connectCommands();
    void runMenuBinding(const QString &name, int index);
    void runToolbarAction(const QString &key, bool pressed);
    void giveControlBack(QWidget *child);
    bool commandEventFilter(QObject *watched, QEvent *event);
    void popupAtPointer(const QString &menuName);
    void popupAtListCorner(const QString &menuName);
    void writeSmsStatusLine(int selectedCount);
    void writePhonebookStatusLine(int memory, int selectedCount);
    std::optional<int> countListSelection(bool selectAll);

    QWidget *content_ = nullptr;   // the client area below the toolbar
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    std::array<QAction *, 49> toolbarButtons_{};
    std::array<QLabel *, 6> sbarPanels_{};
    bool loaded_ = false;
    bool selectingByCode_ = false;
    bool treeWidthByUser_ = false; // the splitter was dragged
    static constexpr int DesignTreeWidth = 200; // pixels
    Shell::ListSort listSort_;
    bool listSorted_ = false;
    QList<bool> savedSelection_;
    ToolTipMachine tip_;
    bool forwardingListEvent_ = false;
    QPoint listPressPos_;
    bool listDragStarted_ = false;
    QWidget *overChild_ = nullptr;  // the window open over the main window (compared only)
};
