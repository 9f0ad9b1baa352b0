#include "calls/ui/lock_code_box.h"

#include "calls/lock_services.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace LockCodeBox {

QLineEdit *create(int row, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setEchoMode(QLineEdit::Password);
    // The code goes into the phone's command: only digits may be typed.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    if (const int length = Modulo1::LockCodeLength(row); length > 0)
        box->setMaxLength(length);
    // Neither the clipboard nor input methods keep a copy of the code.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

QCheckBox *createMask(QLineEdit *box, QWidget *parent)
{
    auto *mask = new QCheckBox(parent);
    mask->setChecked(true);
    QObject::connect(mask, &QCheckBox::toggled, box,
                     [box](bool masked) { box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); });
    return mask;
}

} // namespace LockCodeBox
