#pragma once
// What the two import windows share: their counters of listed and ticked
// rows, and the button row under the list (progress bar, Import, Cancel).

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace ImportList {

// The number of rows and of ticked rows into the two labels.
void showCounts(const QTreeWidget *list, QLabel *total, QLabel *ticked);

// The row of the progress bar (hidden) and the two buttons, named as the windows name them.
QBoxLayout *buttonRow(QWidget *window, QProgressBar *&bar, QPushButton *&import, QPushButton *&cancel);

} // namespace ImportList
