#pragma once
// The about box: the program's title and version, a short description, the
// mail and web contacts as links, and five small logos. A black window
// without caption text, centred over its owner; OK closes it.

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);

    // Shows the box modally over `owner` and destroys it when it closes.
    static void ShowModal(QWidget *owner);

    // The maker's contacts shown as links.
    static QString MailAddress();
    static QString WebAddress();

    QLabel *lblTitle = nullptr;
    QFrame *riga = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *labRS = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *labEmail = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labWeb = nullptr;
    QWidget *picLink = nullptr;
    QWidget *picLink2 = nullptr;
    std::array<QLabel *, 5> logoz{};
    QPushButton *cmdOK = nullptr;

    void Form_Load();
    void labEmail_Click();
    void labWeb_Click();
    void cmdOK_Click();

    // Link look: yellow at rest, red and underlined under the pointer.
    static void SetLinkHover(QLabel *link, bool hover);
    static bool IsLinkHover(const QLabel *link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
