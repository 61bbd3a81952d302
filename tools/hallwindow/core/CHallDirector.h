#pragma once
// The hall window's director: does what the window asks (IHallActions) over
// one connection to the lobby, and fills the lobby state with the answers
// and the lobby's events. A table the lobby gives goes to the program
// through the launcher, one at a time; when the program's table closes the
// hall stands up and is back in the lobby. A refusal becomes the state's
// notice in the lobby's own words.

#include "game/lobbyproto/PlayerMessages.h"
#include "tools/hall/CLobbyConnection.h"
#include "tools/hall/LobbyTable.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/CRememberedAccount.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/core/ITableLauncher.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace hallwindow {

class CHallDirector : public QObject, public IHallActions {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString&)>;

    // `state`, `launcher` and `secrets` outlive the director. `settingsFile`
    // empty: the user's settings of the hall window. `log` gets what the
    // hall does and why something failed; never a password.
    CHallDirector(CLobbyState& state, ITableLauncher& launcher, ISecretStore& secrets,
                  QString settingsFile = {}, LineSink log = {}, QObject* parent = nullptr);
    // Signs out (Shutdown).
    ~CHallDirector() override;

    // Signs out of the lobby; the window is closing. The program follows
    // its hall off the bus when the hall's process ends.
    void Shutdown();

    // How long each request may take (the tests shorten it), and a
    // certificate to trust for wss:// besides the system's.
    void SetDeadlineMs(int ms) { m_connection.SetDeadlineMs(ms); }
    void SetCaFile(const QString& file) { m_caFile = file; }
    // A lobby named on the command line: the sign-in page starts with it in
    // place of the one last used.
    void SetGivenServer(const QString& server, bool tls) { m_givenServer = {server, tls}; }

    // IHallActions
    Account Remembered() const override;
    void SignIn(const Account& account) override;
    void SignUp(const Account& account, const NewPerson& person) override;
    void SignOut() override;
    void EnterRoom(int room) override;
    void Sit(int table, int seat, const std::optional<QString>& password) override;
    void Watch(int table, int seat, const std::optional<QString>& password) override;
    void OpenPrivate(int table, int seat, const std::optional<QString>& password,
                     bool watchers) override;
    void PlayBot(int level) override;
    void Invite(const QString& user) override;
    void AcceptInvitation(int table) override;
    void DeclineInvitation(int table) override;
    void Say(const QString& text) override;

private:
    void Connect(const Account& account, std::optional<NewPerson> person);
    void SendSignIn();
    void OnWelcome(const lobbyproto::Welcome& welcome);
    void OnEvent(const lobbyproto::Envelope& envelope);
    void OnClosed(const QString& why);
    void OnInvitation(const lobbyproto::Invitation& invitation);
    // Enters the invitation's room when needed, then takes a free seat of
    // its table, or watches when none is free.
    void TakeInvitation(const Invitation& invitation);
    void SitAtInvitation(int table);
    // Whether a seat may be asked for now; says why not when it may not.
    bool MayTakeSeat();
    // Sends a sit, watch or open; the seat given goes to the program (after
    // the bot at `botLevel` has joined, when given).
    template <class M> void TakeSeat(const M& request, std::optional<int> botLevel = {});
    void OnSeat(const lobbyproto::SeatInfo& seat, std::optional<int> botLevel);
    void Launch(lobbyproto::SeatInfo seat);
    void OnTableClosed();
    void OnAgreed(int joinedId);
    std::optional<Invitation> FindInvitation(int table) const;
    void Stand();
    // What a failed request tells the player.
    void Refused(const hall::CLobbyFault& fault);
    void EndSignIn(const QString& notice);
    void Log(const QString& line) const;

    CLobbyState& m_state;
    ITableLauncher& m_launcher;
    CRememberedAccount m_remembered;
    LineSink m_log;
    hall::CLobbyConnection m_connection;
    QString m_caFile;
    std::optional<std::pair<QString, bool>> m_givenServer;
    Account m_account; // the password only until the lobby has welcomed it
    std::optional<NewPerson> m_newPerson;
    bool m_bOpened = false;  // the connection was made (a close is a loss, not "unreachable")
    bool m_bTaking = false;  // a seat asked for and not yet at the program
    bool m_bAtTable = false; // a table is open in the program
    QString m_lastError;     // the lobby's last error without a request, for a close after it
    std::optional<Invitation> m_agreed; // accepted in the program: taken when its table closes
};

} // namespace hallwindow
