#pragma once
// What the hall window asks of the hall: every click and key of the window
// that reaches the lobby or the program goes through here. The director
// does it; the window's tests use a recording one. Answers come back only
// through the lobby state (CLobbyState): a refusal becomes its notice.

#include <QString>
#include <optional>

namespace hallwindow {

// The lobby and account the sign-in page shows and sends.
struct Account {
    QString server; // HOST:PORT of the lobby
    bool tls = false;
    QString user;
    QString password;      // never kept in the settings; see `remember`
    bool remember = false; // keep the password in the desktop's secret store
};

// What a sign-up adds to an account.
struct NewPerson {
    QString nick;
    int sex = 0;  // 0 male, 1 female, as the person records say
    int head = 0; // head picture number
};

class IHallActions {
public:
    virtual ~IHallActions() = default;

    // What the sign-in page starts with: the server and user last used, and
    // the password when the player asked to have it remembered and the
    // secret store still has it.
    virtual Account Remembered() const = 0;

    virtual void SignIn(const Account& account) = 0;
    // Signs up, then signs in with the same account.
    virtual void SignUp(const Account& account, const NewPerson& person) = 0;
    virtual void SignOut() = 0;

    virtual void EnterRoom(int room) = 0;
    virtual void Sit(int table, int seat, const std::optional<QString>& password) = 0;
    virtual void Watch(int table, int seat, const std::optional<QString>& password) = 0;
    // Opens an empty table as a private one and sits at it.
    virtual void OpenPrivate(int table, int seat, const std::optional<QString>& password,
                             bool watchers) = 0;
    // A game against a bot of `level` (1-5) at a free table of the room.
    virtual void PlayBot(int level) = 0;
    // Asks a person of the room to the private table the hall sits at.
    virtual void Invite(const QString& user) = 0;
    virtual void AcceptInvitation(int table) = 0;
    virtual void DeclineInvitation(int table) = 0;
    virtual void Say(const QString& text) = 0;
};

} // namespace hallwindow
