#pragma once
// The melody manager: the phone's custom melody slots as a row of boxes (at
// most four; a box shows the melody picture when its slot held a melody at
// the last reading), and a browser of the computer's "*.mid" files. The
// user selects a slot, plays its melody on the phone and stops it, deletes
// it, saves its local copy to a file, listens to a file on the computer,
// and puts a file into the selected slot with a button, by dragging it from
// the window's own file list onto a box, or by dropping a file from the
// desktop onto a box.
//
// Slot numbers are the ones the user sees (media/melody_slots.h): box b is
// slot k = b + 1, phone index MelodieCustom - k. The selected slot is the
// number in labX.
//
// Opened modally by the ring-tone page's custom melodies button, connected
// or not. Each opening builds the window afresh.

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <array>

class PcBrowser;
class QComboBox;
class QGroupBox;
class QLayout;
class QLabel;
class QListWidget;
class QToolButton;
class QTreeWidget;

class frmMidi : public QDialog
{
    Q_OBJECT

public:
    explicit frmMidi(QWidget *parent = nullptr);
    ~frmMidi() override;

    // Opens the window modally over `owner` and returns when it closes.
    static void ShowModal(QWidget *owner);
    // Asks for a target file (text 295, filter text 296) and saves slot k's
    // local copy there; also the main window's save command on the
    // ring-tone page. Nothing is saved when the user cancels.
    static void SaveSlotToFile(int slot);

    static constexpr int MaxBoxes = 4;
    inline static const QColor Yellow = QColor(255, 255, 0);
    inline static const QColor White = QColor(255, 255, 255);

    void Form_Load();
    void InitLang();
    // Paints box `index` and its label in `colour` and every other box
    // white, and makes it the selected slot; an index below 0 paints every
    // box white and leaves the selection.
    void Evidenzia(int index, const QColor &colour);
    // Selects box `index`, unless a melody is playing.
    void SelectMel(int index);
    // Selects box `index` (SelectMel), then puts `file` into the selected slot.
    void SetMidi(int index, const QString &file);
    // Puts `file` into the selected slot and tells how it went.
    void Invialo(const QString &file);
    // Deletes phone index `index` after the user confirmed.
    void DelMidi(int index);

    // Pointer and drag events of the slot area and the window. `button` 1
    // is the left button.
    void picMid_MouseDown(int index, int button);
    void labMid_MouseDown(int index, int button);
    void picMid_DragOver(int index);
    void picMid_DragDrop(int index);
    void picMid_OLEDragDrop(int index, const QStringList &files);
    void Frame2_DragOver();
    void Frame2_DragDrop();
    void Form_DragOver();

    void pPlay_Click();
    void pStop_Click();
    void pDel_Click();
    void pSave_Click();
    void pSend_Click();
    void pPreview_Click();

    // The browser.
    void Drive2_Change();
    void Dir2_Change();
    void ListMidi_ItemClick();
    void ListMidi_LostFocus();

    // The selected slot number (labX).
    int selectedSlot() const;
    // The number of boxes shown.
    int boxCount() const { return boxCount_; }
    // The background of box `index`.
    QColor boxColour(int index) const;
    // True when box `index` shows the melody picture.
    bool boxShowsMelody(int index) const;

    // --- Controls ---------------------------------------------------------
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, MaxBoxes> picMid{};
    std::array<QLabel *, MaxBoxes> labMid{};
    QPixmap picMidBase;                      // the picture of an occupied slot
    QLabel *Label1 = nullptr;
    QLabel *labX = nullptr;
    QToolButton *pPlay = nullptr;
    QToolButton *pStop = nullptr;
    QToolButton *pDel = nullptr;
    QToolButton *pSave = nullptr;
    QGroupBox *Frame1 = nullptr;
    PcBrowser *Browser = nullptr;
    QComboBox *Drive2 = nullptr;
    QTreeWidget *Dir2 = nullptr;
    QListWidget *ListMidi = nullptr;
    QToolButton *pPreview = nullptr;
    QToolButton *pSend = nullptr;
    QLabel *labInfo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The controls: the slot area with its boxes and their labels; the
    // selected slot's number and its commands (their row returned); the
    // browser of "*.mid" files with its own commands; then every click
    // and browser event connected to its handler.
    void buildSlotArea();
    QLayout *buildSlotCommands();
    void buildBrowser();
    void connectControls();
    void setBoxColour(int index, const QColor &colour);
    // The selected slot's phone index; -1 when the phone has no such slot.
    int selectedIndex() const;
    bool slotAreaEvent(int box, QEvent *event);

    int boxCount_ = 0;
};
