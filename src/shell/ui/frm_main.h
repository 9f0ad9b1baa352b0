#pragma once
// The main window: navigation tree, list area and panels, menus, toolbar and
// status bar. Its page procedures belong to the subsystems that own each
// page's data; the window only runs them (see the page dispatch).

#include "shell/nav_nodes.h"
#include "shell/page_dispatch.h"

#include <QHash>
#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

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
    void Aggiorna();
    void AggiornaVis();

    // --- Navigation tree --------------------------------------------------
    void InitLang();
    void Espandi(const QString &key);
    void D25Tree_NodeClick(QTreeWidgetItem *node);
    QTreeWidgetItem *nodeOf(const QString &key) const;
    static QString keyOf(const QTreeWidgetItem *node);
    static QString tagOf(const QTreeWidgetItem *node);
    // The key of the selected node; empty when none is selected.
    QString selectedKey() const;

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
    std::array<QLabel *, 9> labRIDet{};
    std::array<QLabel *, 9> labRI{};
    QGroupBox *frameMidi = nullptr;
    std::array<QLabel *, 5> labMel{};  // 1 to 4
    QSlider *sldMidi = nullptr;
    QPushButton *pSetMidi = nullptr;
    QPushButton *Command1 = nullptr;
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

signals:
    // A page procedure was asked for (node click, refresh, redisplay). The
    // pages that are part of the program run right after.
    void pageRequested(const PageCall &call);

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
    void updateNodeIcon(QTreeWidgetItem *item);
    void runPage(const PageCall &call);
    void placeStatusBarItems();
    void savePlacement();
    void restorePlacement();
    void setCaption(const QString &name, int index, const QString &text);

    QWidget *content_ = nullptr;   // the client area below the toolbar
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    std::array<QAction *, 49> toolbarButtons_{};
    std::array<QLabel *, 6> sbarPanels_{};
    bool loaded_ = false;
    bool selectingByCode_ = false;
};
