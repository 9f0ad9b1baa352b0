// The main window's parts of the calls and settings pages, set up once: the
// call monitor's timer, the clock panel's boxes and buttons, and the network
// selection panel's labels and list events.
#include "shell/ui/frm_main.h"

#include "calls/voice_call.h"
#include "shell/user_commands.h"
#include "shell/virtual_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The network lists' double clicks and key releases, the phone row's focus
// and the placing of the list labels, for the main window's handlers.
class CallsEventFilter : public QObject
{
public:
    explicit CallsEventFilter(frmMain *window) : QObject(window), w(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == w->ListaRetiDisp->viewport() && type == QEvent::MouseButtonDblClick) {
            QCoreApplication::sendEvent(watched, event); // the list selects the row first
            const UserCommands::Scope command;
            w->ListaRetiDisp_DblClick();
            return true;
        }
        if (watched == w->ListaRetiPref->viewport() && type == QEvent::MouseButtonDblClick) {
            QCoreApplication::sendEvent(watched, event);
            const UserCommands::Scope command;
            w->ListaRetiPref_DblClick();
            return true;
        }
        if (type == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat()
            && (watched == w->ListaRetiDisp || watched == w->ListaRetiPref)) {
            const int code = VirtualKeys::fromQtKey(static_cast<QKeyEvent *>(event)->key());
            const UserCommands::Scope command;
            if (watched == w->ListaRetiDisp)
                w->ListaRetiDisp_KeyUp(code);
            else if (watched == w->ListaRetiPref)
                w->ListaRetiPref_KeyUp(code);
            return false;
        }
        if (type == QEvent::FocusIn) {
            if (auto *box = qobject_cast<QLineEdit *>(watched)) {
                // After the focus change has settled, or the click that gave
                // the focus would take the selection away again.
                QTimer::singleShot(0, w, [this, box = QPointer<QLineEdit>(box)] {
                    if (box)
                        w->txtCell_GotFocus(box);
                });
            }
            return false;
        }
        if ((type == QEvent::Move || type == QEvent::Resize) && (watched == w->ListaRetiDisp || watched == w->ListaRetiPref)) {
            auto *list = static_cast<QWidget *>(watched);
            QLabel *label = watched == w->ListaRetiDisp ? w->labRetiDisp : w->labRetiPref;
            label->setGeometry(list->x(), list->y() - label->sizeHint().height() - 2, list->width(), label->sizeHint().height());
            return false;
        }
        return false;
    }

private:
    frmMain *w;
};

} // namespace

void frmMain::setUpCalls()
{
    auto *filter = new CallsEventFilter(this);

    // The call monitor: started by the call, restarted by its own tick.
    TimerCall = new QTimer(this);
    TimerCall->setObjectName(QStringLiteral("TimerCall"));
    TimerCall->setSingleShot(true);
    connect(TimerCall, &QTimer::timeout, this, &frmMain::TimerCall_Timer);

    // Clock: the boxes hold two characters; the computer's row shows the
    // computer's clock and is not typed into.
    for (QLineEdit *box : {txtGGpc, txtMMpc, txtAApc, txtHpc, txtMpc}) {
        box->setMaxLength(2);
        box->setReadOnly(true);
    }
    txtAApc->setFixedWidth(txtGGpc->width());
    txtAAcell->setFixedWidth(txtGGcell->width());
    // The separators between the boxes: "/" in the dates, "." in the times.
    for (QLineEdit *box : {txtMMpc, txtAApc, txtMMcell, txtAAcell, txtMpc, txtMcell}) {
        auto *row = qobject_cast<QHBoxLayout *>(box->parentWidget()->layout());
        if (!row)
            continue;
        auto *separator = new QLabel(box == txtMpc || box == txtMcell ? QStringLiteral(".") : QStringLiteral("/"), box->parentWidget());
        separator->setObjectName(QStringLiteral("labSlash"));
        row->insertWidget(row->indexOf(box), separator);
    }
    for (QLineEdit *box : {txtGGcell, txtMMcell, txtAAcell, txtHcell, txtMcell}) {
        box->setMaxLength(2);
        connect(box, &QLineEdit::textChanged, this, [this, box] { txtCell_Change(box); });
        box->installEventFilter(filter);
    }
    onUserCommand(pImpostaOra, [this] { pImpostaOra_Click(); });
    for (int i = 0; i < 2; ++i)
        onUserCommand(pSincrOra[i], [this, i] { pSincrOra_Click(i); });

    // Network selection: a fixed caption and labels in every language.
    frameReti->setTitle(QStringLiteral("Selezione Rete"));
    labRetiDisp = new QLabel(QStringLiteral("Reti disponibili:"), frameReti);
    labRetiDisp->setObjectName(QStringLiteral("labRetiDisp"));
    labRetiPref = new QLabel(QStringLiteral("Reti preferite:"), frameReti);
    labRetiPref->setObjectName(QStringLiteral("labRetiPref"));
    const int listTop = ListaRetiDisp->y() + labRetiDisp->sizeHint().height() + 4;
    for (QTreeWidget *list : {ListaRetiDisp, ListaRetiPref}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
        list->move(list->x(), listTop);
        list->installEventFilter(filter);
        list->viewport()->installEventFilter(filter);
    }
}
