/*
 * Runs a modal window that plays, saves, deletes and replaces the phone's custom melodies, with
 * one numbered box per slot above a browser for MIDI files on the PC. The selected slot lives in
 * the text of labX, and the commands read it from there; the yellow box only displays it. Three
 * numberings meet here: boxes count from 0, slots from 1, and MelodySlots converts slots to and
 * from the table index used for sending and deleting. A file reaches Invialo from the send button
 * or from a drop on a box, which selects the box first. Progress of a send appears in the main
 * window, if there is one.
 */
#include "media/ui/frm_midi.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "files/file_io.h"
#include "link/phone_identity.h"
#include "media/binary_files.h"
#include "media/binary_slots.h"
#include "media/melody_slots.h"
#include "media/ring_tones.h"
#include "media/midi_preview.h"
#include "media/ui/pc_browser.h"
#include "media/ui/preview_buttons.h"
#include "organiser/organiser_file_commands.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These are pixels. The frame's minimum size and the placing in Form_Load are both worked out from
// them with the same factors 1.3 and 1.1, so the two must change together.
constexpr int BoxSize = 56;
constexpr int BoxLeft = 14;
constexpr int BoxTop = 22;

QToolButton *pictureButton(QWidget *parent, const char *name, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(false);
    return button;
}

// The local files a desktop drop carries.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    // No data, or data without URLs, gives an empty list. URLs that are not local files are left
    // out, so a dragged web link counts as no file.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

frmMidi::frmMidi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMidi"));
    setModal(true);
    setAcceptDrops(true);

    // The three build steps create the widgets that the layout, the connections and Form_Load use,
    // so they come first. The slot row has no parent until addLayout hands it to the window's
    // layout.
    buildSlotArea();
    QLayout *slotRow = buildSlotCommands();
    buildBrowser();

    // How to use the window.
    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(Frame2);
    layout->addLayout(slotRow);
    layout->addWidget(Frame1, 1);
    layout->addWidget(labInfo);
    resize(560, 500);

    // Connecting before Form_Load lets the handlers see whatever the browser signals while its
    // first folder is set.
    connectControls();
    Form_Load();
}

void frmMidi::buildSlotArea()
{
    // The boxes are placed by Form_Load.
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAcceptDrops(true);
    Frame2->installEventFilter(this);
    // The width holds MaxBoxes boxes at steps of 1.3 box widths, with a margin on both sides. The
    // height comes to 22 + 61 + 30 = 113, the last part for the numbers under the boxes.
    Frame2->setMinimumSize(BoxLeft * 2 + int((MaxBoxes - 1) * 1.3 * BoxSize) + BoxSize,
                           BoxTop + int(1.1 * BoxSize) + 30);
    // All the boxes are made here, hidden, whatever the phone offers. Form_Load then shows the
    // first boxCount_ of them, and the event filter can compare against the full set.
    for (int b = 0; b < MaxBoxes; ++b) {
        picMid[b] = new QLabel(Frame2);
        picMid[b]->setObjectName(QStringLiteral("picMid(%1)").arg(b));
        picMid[b]->setFixedSize(BoxSize, BoxSize);
        picMid[b]->setAlignment(Qt::AlignCenter);
        picMid[b]->setFrameShape(QFrame::Box);
        picMid[b]->setAutoFillBackground(true);
        picMid[b]->setAcceptDrops(true);
        picMid[b]->installEventFilter(this);
        picMid[b]->hide();
        labMid[b] = new QLabel(Frame2);
        labMid[b]->setObjectName(QStringLiteral("labMid(%1)").arg(b));
        labMid[b]->setAlignment(Qt::AlignCenter);
        labMid[b]->setAutoFillBackground(true);
        // The number label takes no drops itself, so a drag over it goes to Frame2; only its mouse
        // clicks are handled as the box's own.
        labMid[b]->installEventFilter(this);
        labMid[b]->hide();
    }
    // One shared picture marks an occupied slot. A box without a pixmap stands for an empty one.
    picMidBase = DrawnIcons::treeImage(10).pixmap(40, 40);
}

QLayout *frmMidi::buildSlotCommands()
{
    QStyle *s = style();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The text of this label is the selection itself: selectedSlot turns it back into a number.
    labX = new QLabel(QStringLiteral("1"), this);
    labX->setObjectName(QStringLiteral("labX"));
    QFont bold = labX->font();
    bold.setBold(true);
    labX->setFont(bold);
    pPlay = pictureButton(this, "pPlay", s->standardIcon(QStyle::SP_MediaPlay));
    pStop = pictureButton(this, "pStop", s->standardIcon(QStyle::SP_MediaStop));
    pStop->setEnabled(false);
    pDel = pictureButton(this, "pDel", s->standardIcon(QStyle::SP_TrashIcon));
    pSave = pictureButton(this, "pSave", s->standardIcon(QStyle::SP_DialogSaveButton));
    auto *slotRow = new QHBoxLayout;
    slotRow->addWidget(Label1);
    slotRow->addWidget(labX);
    slotRow->addStretch(1);
    for (QToolButton *b : {pPlay, pStop, pDel, pSave})
        slotRow->addWidget(b);
    return slotRow;
}

void frmMidi::buildBrowser()
{
    QStyle *s = style();
    Frame1 = new QGroupBox(QStringLiteral("Browser"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Browser = new PcBrowser({{QStringLiteral("*.mid"), DrawnIcons::treeImage(10)}}, Frame1);
    Drive2 = Browser->driveList();
    Drive2->setObjectName(QStringLiteral("Drive2"));
    Dir2 = Browser->folderList();
    Dir2->setObjectName(QStringLiteral("Dir2"));
    ListMidi = Browser->fileList();
    ListMidi->setObjectName(QStringLiteral("ListMidi"));
    // The filter watches for the list losing the focus, see ListMidi_LostFocus.
    ListMidi->installEventFilter(this);
    pPreview = pictureButton(Frame1, "pPreview", s->standardIcon(QStyle::SP_MediaVolume));
    pSend = pictureButton(Frame1, "pSend", s->standardIcon(QStyle::SP_ArrowUp));
    auto *browserButtons = new QVBoxLayout;
    browserButtons->addWidget(pPreview);
    browserButtons->addWidget(pSend);
    browserButtons->addStretch(1);
    auto *browser = new QGridLayout(Frame1);
    browser->addWidget(Drive2, 0, 0);
    browser->addWidget(Dir2, 1, 0);
    browser->addWidget(ListMidi, 0, 1, 2, 1);
    browser->addLayout(browserButtons, 0, 2, 2, 1);
    browser->setColumnStretch(0, 1);
    browser->setColumnStretch(1, 1);
    browser->setRowStretch(1, 1);
}

void frmMidi::connectControls()
{
    connect(pPlay, &QToolButton::clicked, this, &frmMidi::pPlay_Click);
    connect(pStop, &QToolButton::clicked, this, &frmMidi::pStop_Click);
    connect(pDel, &QToolButton::clicked, this, &frmMidi::pDel_Click);
    connect(pSave, &QToolButton::clicked, this, &frmMidi::pSave_Click);
    connect(pSend, &QToolButton::clicked, this, &frmMidi::pSend_Click);
    connect(pPreview, &QToolButton::clicked, this, &frmMidi::pPreview_Click);
    connect(Browser, &PcBrowser::driveChanging, this, &frmMidi::Drive2_Change);
    connect(Browser, &PcBrowser::folderChanged, this, &frmMidi::Dir2_Change);
    connect(Browser, &PcBrowser::itemClicked, this, &frmMidi::ListMidi_ItemClick);
}

frmMidi::~frmMidi() = default;

void frmMidi::ShowModal(QWidget *owner)
{
    // The window lives on the stack and is gone when exec returns, so each opening builds the
    // boxes afresh from the melody table.
    frmMidi window(owner);
    window.exec();
}

// The slot counts from 1. The main window's ring-tone page uses this too, with no melody window
// open. An empty file name ends it without saving.
void frmMidi::SaveSlotToFile(int slot)
{
    const QString target = Prompts::SaveFileName(Txt(295), AppPaths::programFile(QStringLiteral("*.mid")),
                                                 OrganiserFileCommands::qtFilter(Txt(296)), QStringLiteral("mid"));
    if (target.isEmpty())
        return;
    MelodySlots::SaveLocalCopy(slot, target);
}

void frmMidi::Form_Load()
{
    InitLang();
    // A phone with more melodies than MaxBoxes shows only the first ones, and one without any
    // shows no box.
    boxCount_ = qBound(0, int(MelodieCustom), int(MaxBoxes));
    for (int b = 0; b < boxCount_; ++b) {
        const int k = b + 1;
        // The fraction is cut off: the first three boxes stand at 14, 14 + 72 = 86 and 14 + 145 =
        // 159.
        const int left = BoxLeft + int(b * 1.3 * BoxSize);
        picMid[b]->move(left, BoxTop);
        const int index = MelodySlots::indexOfSlot(k);
        // The index is checked against the table, which may be shorter than the number of boxes; a
        // slot outside it is shown as empty.
        const bool occupied = index >= 0 && index < MelodySlotTable.size() && MelodySlotTable.at(index);
        picMid[b]->setPixmap(occupied ? picMidBase : QPixmap());
        picMid[b]->show();
        labMid[b]->setGeometry(left, BoxTop + int(1.1 * BoxSize), BoxSize, labMid[b]->sizeHint().height());
        labMid[b]->setText(QString::number(k));
        labMid[b]->show();
        setBoxColour(b, White);
    }
    // The first slot starts selected. Without any box only labX is set, and selectedIndex then
    // gives -1, so no command acts on it.
    Evidenzia(0, Yellow);

    // If the current folder can't be set, the browser starts in the home folder.
    if (!Browser->setPath(QDir::currentPath()))
        Browser->setPath(QDir::homePath());
}

void frmMidi::InitLang()
{
    setWindowTitle(Txt(53));
    pSend->setToolTip(Txt(297));
    PreviewButtons::setTips(pPlay, pStop);
    pDel->setToolTip(Txt(699));
    pSave->setToolTip(Txt(730));
    pPreview->setToolTip(Txt(939));
    Label1->setText(Txt(821));
    labInfo->setText(Txt(822));
}

void frmMidi::setBoxColour(int index, const QColor &colour)
{
    for (QLabel *label : {picMid[index], labMid[index]}) {
        QPalette palette = label->palette();
        // The background colour also serves as the highlight's state, which boxColour reads back.
        // It shows because the labels fill their own background. The text is set to black so that
        // the number stays readable on the light boxes in a dark desktop theme.
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
}

QColor frmMidi::boxColour(int index) const
{
    // The picture alone is enough, because setBoxColour gives the picture and its number the same
    // colour.
    return picMid[index]->palette().color(QPalette::Window);
}

bool frmMidi::boxShowsMelody(int index) const
{
    return !picMid[index]->pixmap().isNull();
}

int frmMidi::selectedSlot() const
{
    // A text that is no number gives 0, which selectedIndex rejects.
    return labX->text().toInt();
}

// Gives the table index of the selected slot, or -1 when the phone has no such slot. The callers
// rely on the -1 to do nothing or to report a failure.
int frmMidi::selectedIndex() const
{
    const int k = selectedSlot();
    if (k < 1 || k > MelodieCustom)
        return -1;
    return MelodySlots::indexOfSlot(k);
}

// Moves the highlight to one box and, for an index from 0 up, the selection with it: index 2 sets
// labX to "3". With -1 the highlight goes but labX keeps its number, so the selection outlasts a
// drag that leaves the boxes.
void frmMidi::Evidenzia(int index, const QColor &colour)
{
    if (index >= 0) {
        labX->setText(QString::number(index + 1));
        // Drag moves arrive in quick succession, so a box that already has the colour is not
        // painted again. Leaving early is right because the loop below never leaves more than one
        // box coloured.
        if (index < boxCount_ && boxColour(index) == colour)
            return;
    }
    for (int b = 0; b < boxCount_; ++b) {
        if (b == index)
            setBoxColour(b, colour);
        else if (boxColour(b) != White)
            setBoxColour(b, White);
    }
}

void frmMidi::SelectMel(int index)
{
    // While the play button is disabled a click can't move the selection.
    if (!pPlay->isEnabled())
        return;
    Evidenzia(index, Yellow);
    labX->setText(QString::number(index + 1));
}

void frmMidi::SetMidi(int index, const QString &file)
{
    // The selection comes first because Invialo takes its target from labX and not from a
    // parameter.
    SelectMel(index);
    Invialo(file);
}

void frmMidi::Invialo(const QString &file)
{
    // A slot takes at most 255 blocks: a larger file is refused before a
    // byte of it is read, and the slot keeps its melody.
    if (Modulo1::FileLargerThan(file, BinarySlots::MaxObjectBytes)) {
        Prompts::MsgBox(FileIo::tooLarge(file, BinarySlots::MaxObjectBytes), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
        return;
    }
    // The window is locked during the transfer, so no second command can start from it. The guard
    // below unlocks it on every way out.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmMain *main = Forms::slot<frmMain>().data();
    // The main window may not exist. Panel and bar are then null, and each callback tests for
    // that, so the send still runs without showing progress.
    QLabel *panel5 = main ? main->sbarPanel(5) : nullptr;
    QProgressBar *bar = main ? main->PBarMain : nullptr;
    const Qt::Alignment panelAlignment = panel5 ? panel5->alignment() : Qt::Alignment();
    // The guard captures by reference. It is declared after the pointers and the saved alignment,
    // so it runs before they go out of scope.
    const auto done = qScopeGuard([&] {
        if (bar) {
            bar->setVisible(false);
            bar->setValue(bar->minimum());
        }
        if (panel5) {
            panel5->clear();
            panel5->setAlignment(panelAlignment);
        }
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    });

    BinarySlots::UploadProgress progress;
    progress.showText = [panel5](const QString &text) {
        if (!panel5)
            return;
        panel5->setAlignment(Qt::AlignCenter);
        panel5->setText(text);
    };
    progress.start = [bar](int blocks) {
        if (!bar)
            return;
        bar->setRange(0, blocks);
        bar->setValue(0);
        bar->setVisible(true);
    };
    progress.step = [bar](int block) {
        if (bar)
            bar->setValue(block);
    };

    // A slot the phone does not have takes nothing.
    const int index = selectedIndex();
    // With index -1 nothing is sent, and the user gets the same message as for a failed transfer.
    const bool sent = index >= 0 && Modulo1::SendMelodyToPhone(file, progress, index);
    if (sent) {
        Prompts::MsgBox(Txt(287), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
        // After a successful send both buttons stay off until a file is clicked in the list again.
        pSend->setEnabled(false);
        pPreview->setEnabled(false);
    } else {
        Prompts::MsgBox(Txt(290), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    }
}

// The index is the table index, not the box number. Nothing happens without a connection, on a
// busy link, or for an index out of range, which includes the -1 of selectedIndex.
void frmMidi::DelMidi(int index)
{
    if (!Connected || !LinkIdle || index < 0 || index >= MelodieCustom)
        return;
    if (Prompts::MsgBox(Txt(221), Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName())
        != Prompts::Yes)
        return;
    if (!MelodySlots::DeleteSlot(index))
        return;
    // The box shows the slot empty, as the table now says.
    const int box = MelodySlots::slotOfIndex(index) - 1;
    if (box >= 0 && box < boxCount_)
        picMid[box]->setPixmap(QPixmap());
}

void frmMidi::picMid_MouseDown(int index, int button)
{
    // 1 stands for the left button; the others do not select.
    if (button == 1)
        SelectMel(index);
}

void frmMidi::labMid_MouseDown(int index, int button)
{
    picMid_MouseDown(index, button);
}

void frmMidi::picMid_DragOver(int index)
{
    // Dragging over a box already selects it, since Evidenzia also sets labX.
    Evidenzia(index, Yellow);
}

void frmMidi::picMid_DragDrop(int index)
{
    // A drag from the window's own list sends the file selected in the browser, not a name from
    // the dragged data.
    SetMidi(index, Browser->selectedFile());
}

void frmMidi::picMid_OLEDragDrop(int index, const QStringList &files)
{
    // Only the first of several dropped files is sent, as a slot holds one melody.
    if (!files.isEmpty())
        SetMidi(index, files.first());
}

void frmMidi::Frame2_DragOver()
{
    Evidenzia(-1, QColor());
}

void frmMidi::Frame2_DragDrop()
{
    // A drop beside the boxes sends nothing. It gives the highlight back to the selected slot,
    // which Frame2_DragOver had taken away.
    Evidenzia(selectedSlot() - 1, Yellow);
}

void frmMidi::Form_DragOver()
{
    Evidenzia(-1, QColor());
}

void frmMidi::pPlay_Click()
{
    // A slot the phone does not have has no ring tone to play.
    if (selectedIndex() >= 0 && PreviewButtons::startPlaying(pPlay, pStop))
        RingTones::Play(MelodySlots::toneOfSlot(selectedSlot()), 1);
}

void frmMidi::pStop_Click()
{
    // The tags hold the tone and volume last noted on the main window's ring-tone page, not the
    // melody that was just previewed.
    if (PreviewButtons::stopPlaying(pPlay, pStop))
        RingTones::Stop(RingTones::ToneSlider.tag, RingTones::VolumeSlider.tag);
}

void frmMidi::pDel_Click()
{
    DelMidi(selectedIndex());
}

void frmMidi::pSave_Click()
{
    // Saving takes the slot number, while deleting above takes the table index.
    SaveSlotToFile(selectedSlot());
}

void frmMidi::pSend_Click()
{
    Invialo(Browser->selectedFile());
}

void frmMidi::pPreview_Click()
{
    MidiPreview::open(Browser->selectedFile());
}

void frmMidi::Drive2_Change()
{
    // A new drive or folder leaves no file chosen, so sending and previewing wait for the next
    // click in the list.
    pSend->setEnabled(false);
    pPreview->setEnabled(false);
}

void frmMidi::Dir2_Change()
{
    pSend->setEnabled(false);
    pPreview->setEnabled(false);
    Browser->fillFiles();
}

void frmMidi::ListMidi_ItemClick()
{
    pSend->setEnabled(true);
    pPreview->setEnabled(true);
}

void frmMidi::ListMidi_LostFocus()
{
    // Losing the focus alone does not disable the buttons, or a click on one of them would turn it
    // off before it acted.
    if (Browser->selectedFile().isEmpty()) {
        pSend->setEnabled(false);
        pPreview->setEnabled(false);
    }
}

// Handles the mouse and drag events of one box. True means the event is used up; false lets the
// dialog's normal filtering go on.
bool frmMidi::slotAreaEvent(int box, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 4;
        picMid_MouseDown(box, button);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag from the window's own list highlights and selects the box at once. A desktop drag
        // is only accepted when it carries at least one local file.
        if (PcBrowser::isOwnDrag(drag->mimeData())) {
            drag->acceptProposedAction();
            picMid_DragOver(box);
        } else if (!droppedFiles(drag->mimeData()).isEmpty()) {
            // A desktop drag neither highlights nor selects.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (PcBrowser::isOwnDrag(drop->mimeData())) {
            drop->acceptProposedAction();
            picMid_DragDrop(box);
        } else if (const QStringList files = droppedFiles(drop->mimeData()); !files.isEmpty()) {
            // The action is set to copy whatever the source proposed, so that it is not told its
            // file was moved.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            picMid_OLEDragDrop(box, files);
        }
        return true;
    }
    default:
        return false;
    }
}

bool frmMidi::eventFilter(QObject *watched, QEvent *event)
{
    for (int b = 0; b < MaxBoxes; ++b) {
        if (watched == picMid[b])
            return slotAreaEvent(b, event) || QDialog::eventFilter(watched, event);
        if (watched == labMid[b] && event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Every button but the left one is passed as 2, which picMid_MouseDown ignores.
            labMid_MouseDown(b, mouse->button() == Qt::LeftButton ? 1 : 2);
            return true;
        }
    }
    if (watched == Frame2) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Desktop files are taken by the boxes only; the frame leaves such a drag to its
            // default handling.
            if (!PcBrowser::isOwnDrag(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            Frame2_DragOver();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!PcBrowser::isOwnDrag(drop->mimeData()))
                return false;
            drop->acceptProposedAction();
            Frame2_DragDrop();
            return true;
        }
        default:
            break;
        }
    }
    // The event is only observed here and still reaches the list.
    if (watched == ListMidi && event->type() == QEvent::FocusOut)
        ListMidi_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frmMidi::dragEnterEvent(QDragEnterEvent *event)
{
    // An entering drag follows the same rule as a moving one, and QDragEnterEvent derives from
    // QDragMoveEvent, so it can be passed on as it is.
    dragMoveEvent(event);
}

void frmMidi::dragMoveEvent(QDragMoveEvent *event)
{
    if (!PcBrowser::isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The window accepts its own drag outside the boxes so that moves keep arriving and the
    // highlight can be cleared. The drop itself is refused in dropEvent.
    event->acceptProposedAction();
    Form_DragOver();
}

void frmMidi::dropEvent(QDropEvent *event)
{
    event->ignore();
}
