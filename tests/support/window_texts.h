#pragma once
// What a user would find wrong with a window's texts: a text wider than the
// control that shows it (a label, a button, a group box's title, a tab, a
// column header, a list cell or tree caption, the text of a closed combo
// box, the window's own title), a text another control lies over, a list
// whose one wide column pushes the others out of sight, and two controls
// of one window, or two items of one menu, answering the same access key.
// Header only: for the tests that link the windows.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>

namespace TestSupport {

// The access key a caption gives ("&Telefono": Alt+T), empty when none.
inline QString accessKeyOf(const QString &caption)
{
    return QKeySequence::mnemonic(caption).toString(QKeySequence::PortableText).toUpper();
}

// A caption without its access-key marks, as the user reads it.
inline QString readText(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(QChar(1), u'&');
    return caption;
}

// The width column `column` of a tree view needs for its header and its
// texts (at most the first 300 top-level rows).
inline int textsWidthOfColumn(QTreeView *tree, int column)
{
    int need = tree->isHeaderHidden() ? 0 : tree->header()->sectionSizeHint(column);
    const int rows = qMin(tree->model()->rowCount(tree->rootIndex()), 300);
    for (int r = 0; r < rows; ++r)
        need = qMax(need, tree->sizeHintForIndex(tree->model()->index(r, column, tree->rootIndex())).width());
    return need;
}

// The room column `column` of a tree view could have without pushing any
// other column out of the view or cutting its texts: the view's width less
// what each other column shows (its width, or less where its texts and a
// space need less).
inline int roomOfColumn(QTreeView *tree, int column)
{
    const int space = tree->fontMetrics().horizontalAdvance(u' ');
    int others = 0;
    for (int c = 0; c < tree->header()->count(); ++c)
        if (c != column && !tree->isColumnHidden(c))
            others += qMin(tree->columnWidth(c), textsWidthOfColumn(tree, c) + space);
    return tree->viewport()->width() - others;
}

// The visible cells of an item view whose text the view cuts or leaves
// touching the next column (at most the first 300 rows of each level, and
// the rows of expanded branches). In a tree view's columns a text with a
// column after it keeps at least a space's width of air, and a column may
// cut a text that would not fit without pushing another column out of the
// view.
inline void cutCells(QAbstractItemView *view, const QModelIndex &parent, const QString &where, QStringList &out,
                     int depth = 0)
{
    QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<QTreeView *>(view);
    const int space = view->fontMetrics().horizontalAdvance(u' ');
    int lastColumn = -1;
    for (int c = 0; tree && c < model->columnCount(parent); ++c)
        if (!tree->isColumnHidden(c)
            && (lastColumn < 0 || tree->header()->visualIndex(c) > tree->header()->visualIndex(lastColumn)))
            lastColumn = c;
    const int rows = qMin(model->rowCount(parent), 300);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex index = model->index(r, c, parent);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || (tree && tree->isColumnHidden(c)))
                continue;
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty())
                continue;
            const int need = view->sizeHintForIndex(index).width() + (tree && c != lastColumn ? space : 0);
            const bool noRoom = tree && need > roomOfColumn(tree, c);
            if (rect.width() < need && !noRoom)
                out << QStringLiteral("%1 cell \"%2\" (%3 of %4 px)").arg(where, text).arg(rect.width()).arg(need);
        }
        const QModelIndex first = model->index(r, 0, parent);
        if (tree && model->hasChildren(first) && tree->isExpanded(first) && depth < 8)
            cutCells(view, first, where, out, depth + 1);
    }
}

// The texts of `window` that its controls cut, each described for a report.
inline QStringList cutTextsOf(QWidget *window)
{
    QStringList out;
    const auto name = [](const QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const bool cut = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                       : l->width() < l->sizeHint().width();
        if (cut)
            out << QStringLiteral("label %1 \"%2\" (%3 of %4 px)")
                       .arg(name(l), l->text())
                       .arg(l->width())
                       .arg(l->sizeHint().width());
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QToolButton *>(b))
            continue;
        int need = b->sizeHint().width();
        if (qobject_cast<QPushButton *>(b)) {
            // The text inside the button's frame with a little air, without
            // the style's least width and padding of a push button.
            const int margins = 2 * (b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 2);
            need = b->fontMetrics().horizontalAdvance(readText(b->text())) + margins
                + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        }
        if (b->width() < need)
            out << QStringLiteral("button %1 \"%2\" (%3 of %4 px)").arg(name(b), b->text()).arg(b->width()).arg(need);
    }
    for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | (g->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        option.lineWidth = 1;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        const int need = g->fontMetrics().horizontalAdvance(readText(g->title()));
        if (label.width() < need || label.right() > g->width())
            out << QStringLiteral("group box %1 \"%2\"").arg(name(g), g->title());
    }
    for (QTabBar *t : window->findChildren<QTabBar *>()) {
        if (!t->isVisible())
            continue;
        const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i)
            if (t->tabRect(i).width() < t->fontMetrics().horizontalAdvance(readText(t->tabText(i))) + space)
                out << QStringLiteral("tab %1 \"%2\"").arg(name(t), t->tabText(i));
    }
    for (QHeaderView *h : window->findChildren<QHeaderView *>()) {
        if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int s = 0; s < h->count(); ++s) {
            const QString text = h->model()->headerData(s, Qt::Horizontal).toString();
            if (text.isEmpty() || h->isSectionHidden(s) || h->sectionSize(s) == 0)
                continue;
            int need = h->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s)
                need += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            if (h->sectionSize(s) < need)
                out << QStringLiteral("column header %1 \"%2\" (%3 of %4 px)")
                           .arg(name(h->parentWidget()), text)
                           .arg(h->sectionSize(s))
                           .arg(need);
        }
    }
    for (QAbstractItemView *v : window->findChildren<QAbstractItemView *>()) {
        if (v->isVisible() && v->model() && !qobject_cast<QHeaderView *>(v) && !v->inherits("QComboBoxListView"))
            cutCells(v, v->rootIndex(), QStringLiteral("list %1").arg(name(v)), out);
    }
    // A list that scrolls sideways while one of its columns takes more than
    // half of it: that column pushes the others out of sight.
    for (QTreeView *t : window->findChildren<QTreeView *>()) {
        if (!t->isVisible() || t->isHeaderHidden() || t->header()->length() <= t->viewport()->width())
            continue;
        for (int c = 0; c < t->header()->count(); ++c)
            if (!t->isColumnHidden(c) && t->columnWidth(c) > t->viewport()->width() / 2)
                out << QStringLiteral("list %1: column \"%2\" (%3 px) pushes the others out of its %4 px")
                           .arg(name(t), t->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(t->columnWidth(c))
                           .arg(t->viewport()->width());
    }
    // A label's text under a control that lies over it (a progress bar
    // over a status-bar panel).
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || !l->parentWidget())
            continue;
        const QMargins margins = l->contentsMargins();
        const QSize textSize(l->sizeHint().width() - margins.left() - margins.right(), l->fontMetrics().height());
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), textSize, l->contentsRect())
                               .intersected(l->contentsRect())
                               .translated(l->pos());
        const QObjectList siblings = l->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(l) + 1; i < siblings.size(); ++i) {
            auto *over = qobject_cast<QWidget *>(siblings.at(i));
            if (over && over->isVisible() && !over->isWindow() && over->geometry().intersects(text))
                out << QStringLiteral("label %1 \"%2\" lies under %3").arg(name(l), l->text(), name(over));
        }
    }
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        if (!c->isVisible() || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = false;
        option.currentText = c->currentText();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        if (field.width() < c->fontMetrics().horizontalAdvance(c->currentText()))
            out << QStringLiteral("combo box %1 \"%2\"").arg(name(c), c->currentText());
    }
    // A window manager's title bar: the title in the window's bold font
    // beside the window's icon and its three buttons.
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        QFont bold = window->font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 130;
        if (window->width() < need)
            out << QStringLiteral("title \"%1\" (%2 of %3 px)").arg(window->windowTitle()).arg(window->width()).arg(need);
    }
    return out;
}

// Items that share an access key, as "Alt+T: \"&Telefono\" / \"&Tutti\"".
inline QStringList clashesAmong(const QList<QString> &captions, const QString &where)
{
    QMap<QString, QStringList> byKey;
    for (const QString &caption : captions) {
        const QString key = accessKeyOf(caption);
        if (!key.isEmpty())
            byKey[key] << caption;
    }
    QStringList out;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("%1 %2: \"%3\"").arg(where, it.key(), it.value().join(QStringLiteral("\" / \"")));
    return out;
}

// The visible items of a menu, each with its access key.
inline QStringList menuCaptions(const QWidget *menu)
{
    QStringList captions;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty())
            captions << a->text();
    return captions;
}

// Clashes inside every menu of a menu bar (the bar itself included) or of
// one context menu, with its sub-menus.
inline QStringList menuClashes(const QWidget *menu, const QString &where)
{
    QStringList out = clashesAmong(menuCaptions(menu), where);
    for (QAction *a : menu->actions())
        if (a->isVisible() && a->menu())
            out << menuClashes(a->menu(), where + u'/' + readText(a->text()));
    return out;
}

// Clashes among the controls a user sees at once in `window`: buttons,
// labels that lead to a field, group boxes, tabs and, for a main window,
// the titles of its menu bar.
inline QStringList accessKeyClashesOf(QWidget *window)
{
    QStringList captions;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->window() == window)
            captions << b->text();
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisible() && l->buddy() && l->window() == window)
            captions << l->text();
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (g->isVisible() && g->window() == window)
            captions << g->title();
    for (QTabBar *t : window->findChildren<QTabBar *>())
        if (t->isVisible() && t->window() == window)
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    captions << t->tabText(i);
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->menuWidget())
        captions << menuCaptions(main->menuWidget());
    return clashesAmong(captions, window->objectName().isEmpty() ? QStringLiteral("window") : window->objectName());
}

} // namespace TestSupport
