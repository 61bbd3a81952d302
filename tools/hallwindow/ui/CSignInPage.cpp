/*
 * Builds the sign-in form inside a light skin panel, fills it from the account the hall
 * remembered, checks it locally and hands it to the hall's actions. Submit asks Fault first, and
 * only when Fault returns an empty text does it build an Account and call SignIn, or SignUp with a
 * NewPerson when the sign-up switch is on. The page follows the lobby state through two signals:
 * PhaseChanged disables the button and shows the busy line while signing in, and NoticeChanged
 * puts the state's notice under the form. Local faults and the lobby's notice share one label, so
 * each new text replaces the last.
 */
#include "tools/hallwindow/ui/CSignInPage.h"

#include "game/lobbyproto/JsonFields.h"
#include "game/lobbyproto/Limits.h"
#include "tools/cmdline/CommandLine.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/HallNotices.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/CSkinPanel.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace hallwindow {

namespace {

namespace lp = lobbyproto;

constexpr int kPanelWidth = 400;
constexpr int kFormMargin = 8;
// The edit refuses anything longer; ':' and the longest port, 65535, take 6 of the 8 extra
// characters.
constexpr int kMaxServerChars = lp::kHostMax + 8; // the host, ':' and a port
const QColor kWarning(150, 30, 20);

// The label text doubles as the accessible name. The max length cuts text given by setText as well
// as typed text, and it counts QString characters, so the password's byte limit is applied here as
// a character count.
QLineEdit* lineEdit(QStringView name, QStringView hint, int maxChars, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(name.toString());
    edit->setPlaceholderText(hint.toString());
    edit->setMaxLength(maxChars);
    return edit;
}

QCheckBox* checkBox(QStringView text, QWidget* parent) {
    auto* box = new QCheckBox(text.toString(), parent);
    box->setAccessibleName(text.toString());
    return box;
}

// Plain text so a notice from the lobby shows literally and is never read as markup; word wrap
// keeps long notices inside the fixed-width panel.
QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// TextFault gives an empty text when `text` passes for `kind`; any other text means a fault.
bool faulty(lp::TextKind kind, const QString& text) {
    return !lp::TextFault(kind, text).isEmpty();
}

} // namespace

// Only the yes or no is used; the parsed host, port and error text are dropped.
bool isServerAddress(const QString& server) {
    // The rule the hall's command line keeps, so that both take the same.
    std::string host;
    std::string error;
    std::uint16_t port = 0;
    return cmdline::ServerAddress(server.toStdString(), host, port, error);
}

// Every child is created in the initialiser list with m_pPanel as parent, which works because
// m_pPanel is declared, and so built, before them. m_pForm starts without a parent and is owned
// once it is added to the panel's body.
CSignInPage::CSignInPage(CLobbyState& state, IHallActions& actions, const CHallLook& look,
                         QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions),
      m_pPanel(new CSkinPanel(texts::kSignIn.toString(), look, CSkinPanel::EKind::Light, this)),
      m_pServer(lineEdit(texts::kServer, texts::kServerHint, kMaxServerChars, m_pPanel)),
      m_pTls(checkBox(texts::kTls, m_pPanel)),
      m_pUser(lineEdit(texts::kUser, texts::kEnterUser, lp::kUserMax, m_pPanel)),
      m_pPassword(
          lineEdit(texts::kPassword, texts::kEnterPassword, lp::kPasswordMaxBytes, m_pPanel)),
      m_pRemember(checkBox(texts::kRemember, m_pPanel)),
      m_pSignUp(checkBox(texts::kNewAccount, m_pPanel)), m_pForm(new QFormLayout),
      m_pNick(lineEdit(texts::kNick, texts::kEnterNick, lp::kNickMax, m_pPanel)),
      m_pSex(new QComboBox(m_pPanel)), m_pHead(new QComboBox(m_pPanel)),
      m_pSubmit(new CSkinButton(texts::kSignIn.toString(), look, m_pPanel)),
      m_pBusy(plainLabel(m_pPanel)), m_pNotice(plainLabel(m_pPanel)) {
    setAccessibleName(texts::kSignIn.toString());
    // Auto fill goes off after dressing, so the page paints no background of its own whatever
    // DressDark sets.
    look.DressDark(*this);
    setAutoFillBackground(false);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pServer->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhUrlCharactersOnly);
    m_pUser->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhLatinOnly);

    m_pSex->setAccessibleName(texts::kSex.toString());
    // The item data, 0 and 1, is what Submit sends as the new person's sex.
    m_pSex->addItem(texts::kMale.toString(), 0);
    m_pSex->addItem(texts::kFemale.toString(), 1);
    m_pHead->setAccessibleName(texts::kHead.toString());
    m_pHead->setIconSize(QSize(CHallLook::kHeadSize, CHallLook::kHeadSize));
    // At least one entry even when the look has no heads, so the list always has a current item
    // and Submit reads head 0. Names count from 1: with three heads the items read 1, 2, 3 and
    // carry 0, 1, 2. A head with a null picture gets a text-only item.
    for (int head = 0; head < std::max(1, look.HeadCount()); ++head) {
        const QImage picture = look.HeadPicture(head);
        const QString name = texts::kHeadN.toString().arg(head + 1);
        if (picture.isNull())
            m_pHead->addItem(name, head);
        else
            m_pHead->addItem(QIcon(QPixmap::fromImage(picture)), name, head);
    }

    m_pSubmit->setDefault(true);
    m_pBusy->setText(texts::kSigningIn.toString());
    m_pBusy->setAccessibleName(texts::kSigningIn.toString());
    m_pNotice->setAccessibleName(texts::kNotice.toString());
    m_pNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The warning colour goes on the label's WindowText, the role a label draws its text with.
    QPalette warning = m_pNotice->palette();
    warning.setColor(QPalette::WindowText, kWarning);
    m_pNotice->setPalette(warning);

    // No bottom margin, as the button row follows directly.
    m_pForm->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, 0);
    m_pForm->addRow(texts::kServer.toString(), m_pServer);
    // A row with an empty label puts the check box in the field column, in line with the edits.
    m_pForm->addRow(QString(), m_pTls);
    m_pForm->addRow(texts::kUser.toString(), m_pUser);
    m_pForm->addRow(texts::kPassword.toString(), m_pPassword);
    m_pForm->addRow(QString(), m_pRemember);
    m_pForm->addRow(QString(), m_pSignUp);
    m_pForm->addRow(texts::kNick.toString(), m_pNick);
    m_pForm->addRow(texts::kSex.toString(), m_pSex);
    m_pForm->addRow(texts::kHead.toString(), m_pHead);
    QVBoxLayout* body = m_pPanel->Body();
    body->addLayout(m_pForm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pSubmit);
    body->addLayout(buttons);
    body->addWidget(m_pBusy);
    body->addWidget(m_pNotice);
    for (QLabel* line : {m_pBusy, m_pNotice})
        line->setContentsMargins(kFormMargin, 0, kFormMargin, kFormMargin / 2);
    buttons->setContentsMargins(kFormMargin, 0, kFormMargin, 0);
    m_pPanel->setFixedWidth(kPanelWidth);

    // Stretches of 1 above and 2 below set the panel a third of the way down the free height: 300
    // spare pixels give 100 above and 200 below.
    auto* page = new QVBoxLayout(this);
    page->addStretch(1);
    page->addWidget(m_pPanel, 0, Qt::AlignHCenter);
    page->addStretch(2);

    // Tab goes down the form in reading order; the hidden sign-up fields take no focus while their
    // rows are hidden.
    setTabOrder(m_pServer, m_pTls);
    setTabOrder(m_pTls, m_pUser);
    setTabOrder(m_pUser, m_pPassword);
    setTabOrder(m_pPassword, m_pRemember);
    setTabOrder(m_pRemember, m_pSignUp);
    setTabOrder(m_pSignUp, m_pNick);
    setTabOrder(m_pNick, m_pSex);
    setTabOrder(m_pSex, m_pHead);
    setTabOrder(m_pHead, m_pSubmit);

    connect(m_pSubmit, &QPushButton::clicked, this, &CSignInPage::Submit);
    connect(m_pSignUp, &QCheckBox::toggled, this, &CSignInPage::ShowSignUp);
    connect(&m_state, &CLobbyState::PhaseChanged, this, &CSignInPage::FollowPhase);
    // The notice is read again from the state on every signal.
    connect(&m_state, &CLobbyState::NoticeChanged, this, [this] { ShowNotice(m_state.Notice()); });

    // The start state: sign-up rows hidden, fields from the remembered account, the button set by
    // the current phase (a page made during a sign-in already waits), and whatever notice the
    // state holds.
    ShowSignUp(false);
    Refill();
    FollowPhase();
    ShowNotice(m_state.Notice());
}

void CSignInPage::Refill() {
    // The remembered password goes into the field too; each setText is cut to its edit's max
    // length.
    const Account account = m_actions.Remembered();
    m_pServer->setText(account.server);
    m_pTls->setChecked(account.tls);
    m_pUser->setText(account.user);
    m_pPassword->setText(account.password);
    m_pRemember->setChecked(account.remember);
}

void CSignInPage::ForgetPassword() {
    m_pPassword->clear();
}

void CSignInPage::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere on the form signs in, as the default button of a dialog
    // would: the line edits, check boxes and closed lists pass it up.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Submit itself does nothing while the button is disabled, so Enter during a sign-in sends
        // nothing twice.
        Submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The checks run top to bottom in form order and the first fault wins: with both user and password
// empty, only the user is asked for. `*field` is written only when a fault is returned. The
// password is not trimmed, so spaces count, and for a plain sign-in only its emptiness is checked.
// The nick is looked at only when signing up.
QString CSignInPage::Fault(QWidget** field) const {
    const bool signUp = m_pSignUp->isChecked();
    // Records the field to correct and returns the text, so each fault sets both in one step.
    const auto at = [field](QWidget* w, QStringView text) {
        *field = w;
        return text.toString();
    };
    if (!isServerAddress(m_pServer->text().trimmed()))
        return at(m_pServer, QString::fromUtf8(notice::kBadServer));
    const QString user = m_pUser->text().trimmed();
    if (user.isEmpty())
        return at(m_pUser, texts::kEnterUser);
    if (faulty(lp::TextKind::User, user))
        return at(m_pUser, texts::kBadUser);
    if (m_pPassword->text().isEmpty())
        return at(m_pPassword, texts::kEnterPassword);
    // A sign-in lets the lobby judge an old password; a new one must fit.
    if (signUp && faulty(lp::TextKind::Password, m_pPassword->text()))
        return at(m_pPassword, texts::kBadPassword);
    if (signUp) {
        const QString nick = m_pNick->text().trimmed();
        if (nick.isEmpty())
            return at(m_pNick, texts::kEnterNick);
        if (faulty(lp::TextKind::Nick, nick))
            return at(m_pNick, texts::kBadNick);
    }
    return {};
}

void CSignInPage::Submit() {
    // The disabled button stands for a sign-in under way; Enter reaches here without the button.
    if (!m_pSubmit->isEnabled())
        return;
    QWidget* field = nullptr;
    if (const QString fault = Fault(&field); !fault.isEmpty()) {
        ShowNotice(fault);
        field->setFocus();
        return;
    }
    // An old notice goes before the request, so what shows afterwards is only the lobby's answer.
    ShowNotice(QString());
    Account account;
    // Server and user are trimmed exactly as Fault checked them, so what was checked is what is
    // sent; the password goes as typed.
    account.server = m_pServer->text().trimmed();
    account.tls = m_pTls->isChecked();
    account.user = m_pUser->text().trimmed();
    account.password = m_pPassword->text();
    account.remember = m_pRemember->isChecked();
    if (!m_pSignUp->isChecked()) {
        m_actions.SignIn(account);
        return;
    }
    NewPerson person;
    person.nick = m_pNick->text().trimmed();
    // Both lists always have a current item, so these read the item data set in the constructor.
    person.sex = m_pSex->currentData().toInt();
    person.head = m_pHead->currentData().toInt();
    m_actions.SignUp(account, person);
}

void CSignInPage::ShowSignUp(bool on) {
    // setRowVisible hides each label together with its field. The nick is kept when the rows hide,
    // so switching back shows it again.
    for (QWidget* field : {static_cast<QWidget*>(m_pNick), static_cast<QWidget*>(m_pSex),
                           static_cast<QWidget*>(m_pHead)})
        m_pForm->setRowVisible(field, on);
    // The title names the action, on the panel header and on the button alike.
    const QString title = (on ? texts::kSignUp : texts::kSignIn).toString();
    m_pPanel->SetTitle(title);
    m_pSubmit->setText(title);
    m_pSubmit->setAccessibleName(title);
}

void CSignInPage::FollowPhase() {
    // Only the SigningIn phase waits; any other phase enables the button again, whether the
    // sign-in succeeded or failed.
    const bool waiting = m_state.CurrentPhase() == Phase::SigningIn;
    m_pSubmit->setEnabled(!waiting);
    m_pBusy->setVisible(waiting);
}

void CSignInPage::ShowNotice(const QString& text) {
    m_pNotice->setText(text);
    // An empty text hides the label, so it takes no room under the form.
    m_pNotice->setVisible(!text.isEmpty());
}

} // namespace hallwindow
