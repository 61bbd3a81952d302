// The sign-in page: it starts from the remembered account, sends what was
// typed (the remember flag, and the sign-up's nickname, sex and head
// picture), keeps back what the lobby would refuse with a word under the
// form, shows the lobby's answer as plain text, and waits while the lobby
// has not answered.
#include "tests/tools/hallwindow/ui/HallWindowFixture.h"
#include "tools/hallwindow/core/HallNotices.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace hallwindow::test {
namespace {

// SetUp stores the remembered account before Open() is called, so every test here starts with
// amy's server, user and password in the form and remember on, while TLS is never set.
class SignInPageTest : public HallWindowTest {
public:
    void SetUp() override {
        actions.remembered.server = QStringLiteral("lobby.example.net:7300");
        actions.remembered.user = QStringLiteral("amy");
        actions.remembered.password = QStringLiteral("kept-secret");
        actions.remembered.remember = true;
        Open();
    }

    // Typed as keys where the keyboard has them, as input-method text where
    // it has not.
    static void Type(QLineEdit* edit, const QString& text) {
        // Cleared first, so the typed text replaces the remembered value instead of being appended
        // to it.
        edit->clear();
        for (QChar c : text)
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
    }

    // Clicks a check box on its box, where a click always lands.
    static void Click(QCheckBox* box) {
        // The point is six pixels in from the left edge, halfway down: for a box 20 pixels high,
        // the click falls at (6, 10).
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
};

// The page opens in sign-in mode, so the nickname field is hidden, and the password is masked
// rather than echoed.
TEST_F(SignInPageTest, StartsFromTheRememberedAccount) {
    EXPECT_EQ(SignIn().ServerEdit()->text(), QStringLiteral("lobby.example.net:7300"));
    EXPECT_EQ(SignIn().UserEdit()->text(), QStringLiteral("amy"));
    EXPECT_EQ(SignIn().PasswordEdit()->text(), QStringLiteral("kept-secret"));
    EXPECT_TRUE(SignIn().RememberBox()->isChecked());
    EXPECT_FALSE(SignIn().TlsBox()->isChecked());
    EXPECT_NE(SignIn().PasswordEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(SignIn().NickEdit()->isVisible());
}

// The server is typed with a space on either side, and the account sent carries it trimmed.
TEST_F(SignInPageTest, SendsTheAccountAsTyped) {
    // Remember and TLS are set on the boxes directly, not clicked, so only the values the submit
    // reads are under test.
    Type(SignIn().ServerEdit(), QStringLiteral(" 10.0.0.2:7400 "));
    Type(SignIn().UserEdit(), QStringLiteral("bob"));
    Type(SignIn().PasswordEdit(), QStringLiteral("another-secret"));
    SignIn().RememberBox()->setChecked(false);
    SignIn().TlsBox()->setChecked(true);
    QTest::mouseClick(SignIn().SubmitButton(), Qt::LeftButton);
    ASSERT_EQ(actions.signIns.size(), 1u);
    const Account& a = actions.signIns[0];
    EXPECT_EQ(a.server, QStringLiteral("10.0.0.2:7400"));
    EXPECT_EQ(a.user, QStringLiteral("bob"));
    EXPECT_EQ(a.password, QStringLiteral("another-secret"));
    EXPECT_FALSE(a.remember);
    EXPECT_TRUE(a.tls);
    // A sign-in must never also record a sign-up.
    EXPECT_TRUE(actions.signUps.empty());
}

TEST_F(SignInPageTest, EnterSignsInOnceFromAnyField) {
    // A line edit passes Enter up after it has seen it: one sign-in each.
    QTest::keyClick(SignIn().PasswordEdit(), Qt::Key_Return);
    EXPECT_EQ(actions.signIns.size(), 1u);
    // Key_Enter on the check box counts as a submit too; the running count of 1, 2 and 3 proves
    // that no key press is sent twice.
    QTest::keyClick(SignIn().RememberBox(), Qt::Key_Enter);
    EXPECT_EQ(actions.signIns.size(), 2u);
    // Return on the focused submit button must press it once, not once for the button and again
    // for the form.
    QTest::keyClick(SignIn().SubmitButton(), Qt::Key_Return);
    EXPECT_EQ(actions.signIns.size(), 3u);
}

TEST_F(SignInPageTest, SignsUpWithNicknameSexAndHeadPicture) {
    // After the switch is clicked, the nickname field shows and the submit reads 注册; the
    // remembered server, user and password stay in the form and go with the sign-up.
    Click(SignIn().SignUpSwitch());
    ASSERT_TRUE(SignIn().NickEdit()->isVisible());
    EXPECT_EQ(SignIn().SubmitButton()->text(), QStringLiteral("注册"));
    Type(SignIn().NickEdit(), QStringLiteral("小红"));
    SignIn().SexBox()->setCurrentIndex(1);
    // Guards index 5 before it is chosen, so the head compared below is the one actually picked.
    ASSERT_GT(SignIn().HeadBox()->count(), 5);
    SignIn().HeadBox()->setCurrentIndex(5);
    QTest::mouseClick(SignIn().SubmitButton(), Qt::LeftButton);
    ASSERT_EQ(actions.signUps.size(), 1u);
    // Each sign-up is kept as a pair: the account and the new person. Sex and head come through as
    // the combo indices chosen, 1 and 5.
    const auto& [account, newPerson] = actions.signUps[0];
    EXPECT_EQ(account.user, QStringLiteral("amy"));
    EXPECT_EQ(account.password, QStringLiteral("kept-secret"));
    EXPECT_TRUE(account.remember);
    EXPECT_EQ(newPerson.nick, QStringLiteral("小红"));
    EXPECT_EQ(newPerson.sex, 1);
    EXPECT_EQ(newPerson.head, 5);
    EXPECT_TRUE(actions.signIns.empty());
}

TEST_F(SignInPageTest, KeepsBackWhatTheLobbyWouldRefuse) {
    // A sound form with one field made wrong.
    struct Case {
        const char* what;
        bool signUp;
        QLineEdit* (CSignInPage::*field)() const;
        QString value;
        QStringView notice;
    };
    using P = CSignInPage;
    // A single emoji from outside the Basic Multilingual Plane, which a nickname must not carry.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString badServer = QString::fromUtf8(hallwindow::notice::kBadServer);
    const Case cases[] = {
        {"no server", false, &P::ServerEdit, QString(), badServer},
        {"no port", false, &P::ServerEdit, QStringLiteral("lobby"), badServer},
        {"port 0", false, &P::ServerEdit, QStringLiteral("lobby:0"), badServer},
        {"no user", false, &P::UserEdit, QString(), texts::kEnterUser},
        {"a space in the user", false, &P::UserEdit, QStringLiteral("a my"), texts::kBadUser},
        {"no password", false, &P::PasswordEdit, QString(), texts::kEnterPassword},
        {"short new password", true, &P::PasswordEdit, QStringLiteral("short"),
         texts::kBadPassword},
        {"no nickname", true, &P::NickEdit, QString(), texts::kEnterNick},
        {"a nickname the table cannot show", true, &P::NickEdit, face, texts::kBadNick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode follows the switch's checked state, so no click is needed between cases.
        SignIn().SignUpSwitch()->setChecked(c.signUp);
        SignIn().ServerEdit()->setText(QStringLiteral("h:1"));
        SignIn().UserEdit()->setText(QStringLiteral("amy"));
        SignIn().PasswordEdit()->setText(QStringLiteral("a-password"));
        SignIn().NickEdit()->setText(QStringLiteral("小红"));
        (SignIn().*c.field)()->setText(c.value);
        QTest::mouseClick(SignIn().SubmitButton(), Qt::LeftButton);
        // Both lists stay empty across the whole loop, so no case sent anything.
        EXPECT_TRUE(actions.signIns.empty());
        EXPECT_TRUE(actions.signUps.empty());
        EXPECT_EQ(SignIn().NoticeLabel()->text(), c.notice.toString());
        EXPECT_TRUE(SignIn().NoticeLabel()->isVisible());
        // Focus moves to the field at fault, so the user can retype there at once.
        EXPECT_EQ(QApplication::focusWidget(), (SignIn().*c.field)());
    }
    // A short password is the lobby's to judge at a sign-in.
    SignIn().SignUpSwitch()->setChecked(false);
    SignIn().ServerEdit()->setText(QStringLiteral("h:1"));
    SignIn().UserEdit()->setText(QStringLiteral("amy"));
    // Five characters, which the sign-up case above refused as a new password.
    SignIn().PasswordEdit()->setText(QStringLiteral("short"));
    QTest::mouseClick(SignIn().SubmitButton(), Qt::LeftButton);
    EXPECT_EQ(actions.signIns.size(), 1u);
    // A submit that passes hides the notice left over from the last case.
    EXPECT_FALSE(SignIn().NoticeLabel()->isVisible());
}

// The refusal carries markup; it must come out as the literal characters, not as bold text, and an
// empty notice hides the label again.
TEST_F(SignInPageTest, ShowsTheLobbysAnswerAsPlainText) {
    EXPECT_FALSE(SignIn().NoticeLabel()->isVisible());
    const QString refusal = QStringLiteral("<b>密码不对</b>");
    state.SetNotice(refusal);
    EXPECT_EQ(SignIn().NoticeLabel()->text(), refusal);
    EXPECT_EQ(SignIn().NoticeLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(SignIn().NoticeLabel()->isVisible());
    state.SetNotice(QString());
    EXPECT_FALSE(SignIn().NoticeLabel()->isVisible());
}

TEST_F(SignInPageTest, WaitsWhileTheLobbyHasNotAnswered) {
    EXPECT_FALSE(SignIn().BusyLabel()->isVisible());
    Type(SignIn().PasswordEdit(), QStringLiteral("typed-password"));
    // While signing in, the submit is disabled and the busy label shows, so the Return below sends
    // nothing.
    state.SetPhase(Phase::SigningIn);
    EXPECT_FALSE(SignIn().SubmitButton()->isEnabled());
    EXPECT_TRUE(SignIn().BusyLabel()->isVisible());
    EXPECT_EQ(SignIn().BusyLabel()->text(), QStringLiteral("正在登录…"));
    QTest::keyClick(SignIn().PasswordEdit(), Qt::Key_Return);
    EXPECT_TRUE(actions.signIns.empty());

    // Refused: the page is back as it was typed, the reason under it.
    state.SignedOut(QStringLiteral("用户名或密码不对"));
    EXPECT_TRUE(SignIn().SubmitButton()->isEnabled());
    EXPECT_FALSE(SignIn().BusyLabel()->isVisible());
    EXPECT_EQ(SignIn().NoticeLabel()->text(), QStringLiteral("用户名或密码不对"));
    // The password typed before the attempt is kept, not reset to the remembered one.
    EXPECT_EQ(SignIn().PasswordEdit()->text(), QStringLiteral("typed-password"));
}

} // namespace
} // namespace hallwindow::test
