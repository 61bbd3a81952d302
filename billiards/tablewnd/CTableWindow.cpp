#include "billiards/tablewnd/CTableWindow.h"

#include "billiards/autopilot/CAutopilot.h"

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPersonList.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CTableParts.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/settings/UserSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace billiards::tablewnd {

namespace {

// Where the desk finds image/ and wav/: the game folder the hall named when
// it has them, else the build's or installation's res beside bin.
QString deskResourceFolder(const CPlaytableApp& app) {
    const QString game = app.GameDirectory();
    if (!game.isEmpty() && QDir(game).exists(QStringLiteral("image")))
        return game;
    return QDir::cleanPath(app.ProgramDirectory() + QStringLiteral("/../res"));
}

} // namespace

CTableWindow::CTableWindow(CPlaytableApp& app, QWidget* parent, QStringList pluginPath)
    : QWidget(parent), m_App(app), m_pTrace(std::make_unique<CTableTrace>()),
      m_Registry(pluginPath.isEmpty() ? platform::CComponentRegistry::defaultSearchPath()
                                      : std::move(pluginPath)),
      m_Timers(*this),
      m_pDeskHost(new CDeskHost(this, m_Registry,
                                QDir(deskResourceFolder(app)).filePath(QStringLiteral("skin")),
                                QFile::encodeName(deskResourceFolder(app)).toStdString())),
      m_pPersons(new CPersonListView(this, m_Registry)),
      m_pChat(new CChatPanel(this, m_Registry, m_pTrace.get())) {
    setObjectName(QStringLiteral("TableWindow"));
    m_pDeskHost->SetPattern(app.m_ResourcePack.LoadBitmap(QStringLiteral("TABLE_BK2")));
    m_pDeskHost->OnSetup([this] { OpenSettings(); });
    m_pUi = std::make_unique<CTableUi>(CTableUi::Parts{
        this, m_pChat, m_pPersons,
        [this] {
            if (QWidget* frame = window())
                QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        },
        [this](const std::string& name) { m_App.PlayNamedSound(QString::fromStdString(name)); },
        m_pTrace.get()});
    m_pParts = std::make_unique<CTableParts>(
        *m_pDeskHost, m_pPersons, m_pChat, m_pTrace.get(),
        CTablePersonListImp::Setup{&app.m_PicturePack, &app.m_ResourcePack, &app.Settings()},
        &m_Registry);
    m_pManager = std::make_unique<CGameManager>(m_App.Settings(), *m_pUi, *m_pParts);
    m_App.SetTableWindow(this);
}

CTableWindow::~CTableWindow() {
    if (m_App.TableWindow() == this)
        m_App.SetTableWindow(nullptr);
    // The table goes before the widgets it shows itself in.
    m_pManager.reset();
    m_pParts.reset();
    m_pUi.reset();
}

bool CTableWindow::Start() {
    if (QWidget* frame = window(); frame != this)
        frame->installEventFilter(this);
    m_bStarted = CreateTable();
    m_pTrace->WatchDesk(m_pDeskHost->DeskWidget());
    // Off unless the environment asks for it: then the local seat plays
    // itself through the desk's own pointer input.
    if (m_bStarted && m_pDeskHost->Desk() != nullptr)
        autopilot::CAutopilot::attachIfEnabled(m_pDeskHost->DeskWidget(), *m_pDeskHost->Desk(), 0);
    Layout();
    m_pTrace->Line(m_bStarted ? QStringLiteral("table made") : QStringLiteral("no table"));
    return m_bStarted;
}

bool CTableWindow::CreateTable() {
    // The desk's size is the application's, chosen by the screen; the
    // application keeps no background colour of its own, so the desk keeps
    // its default style.
    const bool created =
        m_pManager->Create(TableDefaults{m_App.m_nDefaultWidth, m_App.m_nDefaultHeight, 0});
    // The persons the hall handed over are listed from the start; the table
    // adds those who come later.
    const CPersonList& persons = m_App.Settings().m_Persons;
    for (std::size_t i = 0; i < persons.size(); ++i)
        m_pUi->AddPerson(persons[i]);
    return created;
}

void CTableWindow::resizeEvent(QResizeEvent*) {
    Layout();
}

void CTableWindow::Layout() {
    // The column gives way to the desk: on an 800-pixel screen the 624-pixel
    // desk stays whole and the column takes what is left.
    const int side =
        std::clamp(width() - int(m_App.m_nDefaultWidth), 0, std::min(kSideWidth, width() / 3));
    const int deskWidth = width() - side;
    const int personsHeight = height() / 3;
    // The parts the manager holds are placed through it; a part it could not
    // make is placed here, so the column looks the same either way.
    m_pPersons->setGeometry(deskWidth, 0, side, personsHeight);
    m_pChat->setGeometry(deskWidth, personsHeight, side, height() - personsHeight);
    m_pManager->ResizePersonList(deskWidth, 0, side, personsHeight);
    m_pManager->ResizeChat(deskWidth, personsHeight, side, height() - personsHeight);
    if (m_pManager->PlayTable())
        m_pManager->ResizePlayTable(0, 0, deskWidth, height());
    else
        m_pDeskHost->setGeometry(0, 0, deskWidth, height());
    m_pTrace->DeskPlace();
}

bool CTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window() && !MayClose()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CTableWindow::MayClose() {
    CBilliardImp* table = m_pManager ? m_pManager->PlayTable() : nullptr;
    if (!table || !m_bStarted)
        return true;
    return table->DecideExit(m_App.m_bClosing != 0);
}

bool CTableWindow::IsSoundOn() const {
    const CBilliardImp* table = m_pManager ? m_pManager->PlayTable() : nullptr;
    return table ? table->IsSoundOn() : m_pParts->ReadSoundSetting() != 0;
}

void CTableWindow::ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                          int32_t joinedId) {
    // One invitation a minute at most; a newer one replaces an open one.
    if (m_App.m_bInvitationShown)
        return;
    m_pInvitation.reset(new CTimedDialog(nullptr));
    m_pInvitation->SetTextGbk(text);
    m_pInvitation->SetTimeLimit(timeLimitMs);
    m_pInvitation->OnAnswer([this, joinedId](CTimedDialog::Answer answer) {
        if (answer == CTimedDialog::Answer::Agreed && m_App.StartGame())
            m_App.StartGame()->FireAgreeOrNot(joinedId);
    });
    m_pInvitation->ShowModeless(nullptr);
    m_App.m_bInvitationShown = 1;
    m_Timers.SetTimer(kInvitationTimer, kInvitationPauseMs);
}

void CTableWindow::OnTimer(int id) {
    if (id != kInvitationTimer)
        return;
    m_Timers.KillTimer(id);
    m_App.m_bInvitationShown = 0;
}

void CTableWindow::AddAdvertisingLine(const CHAT_TEXT_FORMAT& format,
                                      const std::optional<std::string>& link,
                                      const std::string& text) {
    m_pChat->AddLine(format, text, link);
}

void CTableWindow::AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) {
    m_pChat->AddLine(format, text);
}

void CTableWindow::OpenSettings() {
    CBilliardImp* table = m_pManager->PlayTable();
    CSettingsDialog dialog(this, table ? table->IsSoundOn() : true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool on = dialog.SoundOn();
    if (table) {
        table->SetSoundOn(on);
        if (desk::IDesk* desk = table->Desk())
            desk->SetSound(on ? 1 : 0);
    }
    // A setting that cannot be stored still applies to this table.
    platform::writeSoundSetting(on ? 1 : 0);
}

bool openTableWindow(CPlaytableApp& app, CMainFrame& frame) {
    auto* window = new CTableWindow(app, &frame);
    frame.setCentralWidget(window); // the frame owns it from here
    // The table is built once the hall's ShowWindow has returned: building
    // it may show a modal box (a missing desk, a bad seat), which must not
    // hold the hall's call open.
    QMetaObject::invokeMethod(
        window,
        [window, &app] {
            if (window->Start())
                return;
            // Nothing to play on: the frame closes without asking.
            app.m_bClosing = 1;
            window->window()->close();
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace billiards::tablewnd
