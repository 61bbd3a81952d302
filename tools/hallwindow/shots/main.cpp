// billiards-hall-shots: the hall window over a sample lobby, saved as PNG
// pictures of the sign-in page and the lobby at 1280 x 1024 and 800 x 600.
// Without a display it draws off screen.
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/shots/SampleLobby.h"
#include "tools/hallwindow/ui/CHallWindow.h"
#include "tools/hallwindow/ui/CLobbyPage.h"
#include "tools/hallwindow/ui/CSignInPage.h"
#include "tools/hallwindow/ui/CTableGrid.h"
#include "tools/hallwindow/ui/CTableSpot.h"
#include "tools/hallwindow/ui/CTableTile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>
#include <string>

namespace {

using namespace hallwindow;

// How long main waits for the window to become active before it takes the pictures anyway.
constexpr int kActivationMs = 2000;

// The resource folder defaults to the build's BILLIARDS_RESOURCE_DIR and the pictures go to the
// current folder.
struct CShotsOptions {
    QString resourceDir = QStringLiteral(BILLIARDS_RESOURCE_DIR);
    QString outDir = QStringLiteral(".");
    bool help = false;
};

const char* ShotsUsage() {
    return "usage: billiards-hall-shots [--res DIR] [--out DIR]\n"
           "  --res DIR  the resource folder with the skin packs (default: the build's)\n"
           "  --out DIR  where the PNG pictures go (default: .)\n";
}

// Walks the arguments after the program name; help wins at once, even after other options, and
// every other option takes the next argument as its value. E.g. "--out shots --res" fails with
// "--res needs a value"; an unknown option given last gets that same error, since the value check
// comes before the name check.
bool ParseShotsOptions(const QStringList& args, CShotsOptions& options, QString& error) {
    for (qsizetype k = 1; k < args.size(); ++k) {
        const QString& arg = args[k];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
            return true;
        }
        if (k + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return false;
        }
        if (arg == QLatin1String("--res"))
            options.resourceDir = args[++k];
        else if (arg == QLatin1String("--out"))
            options.outDir = args[++k];
        else {
            error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        }
    }
    return true;
}

// Answers nothing: the pictures show the state the program sets.
class CQuietActions final : public IHallActions {
public:
    // Fills the sign-in page with a server and user but no password, so the sign-in picture shows
    // remembered fields.
    Account Remembered() const override {
        Account account;
        account.server = QStringLiteral("lobby.example.net:7300");
        account.user = QStringLiteral("amy");
        return account;
    }
    void SignIn(const Account&) override {}
    void SignUp(const Account&, const NewPerson&) override {}
    void SignOut() override {}
    void EnterRoom(int) override {}
    void Sit(int, int, const std::optional<QString>&) override {}
    void Watch(int, int, const std::optional<QString>&) override {}
    void OpenPrivate(int, int, const std::optional<QString>&, bool) override {}
    void PlayBot(int) override {}
    void Invite(const QString&) override {}
    void AcceptInvitation(int) override {}
    void DeclineInvitation(int) override {}
    void Say(const QString&) override {}
};

// Resizes, lets the layout catch up, then grabs the window into a PNG called `name` in `out`; on a
// failed write it prints to stderr and returns false.
bool Save(CHallWindow& window, QSize size, const QDir& out, const QString& name) {
    window.resize(size);
    // Layouts settle over a few rounds of posted events.
    for (int k = 0; k < 3; ++k)
        QCoreApplication::processEvents();
    const QString path = out.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "billiards-hall-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("billiards-hall-shots: %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // With no X11 or Wayland display and no platform chosen, the offscreen platform lets the
    // program draw without a screen; it has to be set before QApplication starts.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CShotsOptions options;
    QString error;
    // Exit codes: 2 for a bad command line, 1 for a folder or picture failure, 0 when every
    // picture was written.
    if (!ParseShotsOptions(QCoreApplication::arguments(), options, error)) {
        std::fprintf(stderr, "billiards-hall-shots: %s\n%s", qPrintable(error), ShotsUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", ShotsUsage());
        return 0;
    }
    QDir out(options.outDir);
    // mkpath of "." creates the output folder and any missing parents.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "billiards-hall-shots: cannot make %s\n", qPrintable(options.outDir));
        return 1;
    }

    CLobbyState state;
    CQuietActions actions;
    // The window follows `state`; since the actions do nothing, every picture comes from changing
    // the state directly.
    CHallWindow window(state, actions, options.resourceDir);
    window.show();
    window.activateWindow();
    // The focus ring shows only in the active window.
    const QDeadlineTimer deadline(kActivationMs);
    // Polls in 50 ms rounds until the window is active or two seconds pass; the pictures are taken
    // either way.
    while (!window.isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const QSize large(1280, 1024);
    const QSize small(800, 600);
    bool ok = true;

    // A refused sign-in, as the lobby said it.
    state.SetNotice(QStringLiteral("用户名或密码不对"));
    window.SignInPage()->PasswordEdit()->setFocus();
    // Save comes before `&& ok`, so every picture is still attempted after an earlier one failed.
    ok = Save(window, large, out, QStringLiteral("hall-1-sign-in.png")) && ok;

    // Signing up, the lobby not yet answered.
    state.SetNotice(QString());
    window.SignInPage()->SignUpSwitch()->setChecked(true);
    window.SignInPage()->NickEdit()->setText(QStringLiteral("艾米"));
    window.SignInPage()->PasswordEdit()->setText(QStringLiteral("secret-password"));
    state.SetPhase(Phase::SigningIn);
    ok = Save(window, small, out, QStringLiteral("hall-2-sign-up-800x600.png")) && ok;

    // The lobby: a room full of tables, an invitation, the focus on a seat.
    sample::fillLobby(state);
    CTableGrid& grid = *window.LobbyPage()->Grid();
    // Focus goes to the first seat of the third tile, skipped when the room shows fewer tiles.
    if (grid.Tiles().size() > 2)
        grid.Tiles()[2]->Spot(CTableSpot::kFirstSeat)->setFocus();
    ok = Save(window, large, out, QStringLiteral("hall-3-lobby.png")) && ok;
    ok = Save(window, small, out, QStringLiteral("hall-4-lobby-800x600.png")) && ok;

    // A table open in the program: the seats wait.
    lobbyproto::TableInfo mine = *state.FindTable(sample::openTable().table);
    mine.seats = {sample::me().id, 0};
    state.ApplyTable(mine);
    state.Seated(sample::openTable());
    state.SetNotice(QString());
    ok = Save(window, small, out, QStringLiteral("hall-5-at-table-800x600.png")) && ok;
    return ok ? 0 : 1;
}
