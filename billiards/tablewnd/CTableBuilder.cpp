#include "billiards/tablewnd/CTableBuilder.h"

#include "billiards/autopilot/CAutopilot.h"

#include "billiards/app/CPersonList.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/StartMarks.h"
#include "billiards/table/CGameManager.h"
#include "billiards/table/CReviewPlayer.h"
#include "billiards/tablewnd/CAdvertStrip.h"
#include "billiards/tablewnd/CCaptionButtons.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CHotSpotButton.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CReviewControls.h"
#include "billiards/tablewnd/CSoundSetting.h"
#include "billiards/tablewnd/CSplitterBar.h"
#include "billiards/tablewnd/CTableParts.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/DialogLook.h"
#include "desk/control/IDeskSite.h"

#include <QDir>
#include <QFile>
#include <QWidget>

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

// The pictures of the desk's setup button: the skin's image folder when the
// program's pack names one, else the skin folder beside the desk's files.
QString setupButtonFolder(const CPlaytableApp& app) {
    if (app.m_ResourcePack.IsLoaded())
        return tableImageFolder(app.m_ResourcePack, app.ProgramDirectory());
    return QDir(deskResourceFolder(app)).filePath(QStringLiteral("skin"));
}

} // namespace

CTableBuilder::CTableBuilder(QWidget& window, CPlaytableApp& app, QStringList pluginPath,
                             std::function<void()> openSettings)
    : m_Window(window), m_App(app), m_pTrace(std::make_unique<CTableTrace>()),
      m_Registry(pluginPath.isEmpty() ? platform::CComponentRegistry::DefaultSearchPath()
                                      : std::move(pluginPath)),
      m_pDeskHost(new CDeskHost(&window, m_Registry, setupButtonFolder(app),
                                QFile::encodeName(deskResourceFolder(app)).toStdString())),
      m_pPersons(new CPersonListView(&window, m_Registry)),
      m_pChat(new CChatPanel(&window, m_Registry, m_pTrace.get())),
      m_pAdvert(makeAdvertStrip(&window)), m_pCaptionButtons(new CCaptionButtons(&window)),
      m_pSplitterBar(new CSplitterBar(&window)),
      m_pSettingsSpot(
          new CHotSpotButton(QStringLiteral("设置"), QStringLiteral("SettingsSpot"), &window)),
      m_pExitSpot(new CHotSpotButton(QStringLiteral("退出"), QStringLiteral("ExitSpot"), &window)) {
    for (const StartMark& mark : startMarks())
        m_pTrace->Line(QStringLiteral("start ") + mark.step, mark.ms);
    m_pSettingsSpot->setAccessibleDescription(QStringLiteral("音效和高对比度"));
    m_pExitSpot->setAccessibleDescription(QStringLiteral("离开这张桌子"));
    QObject::connect(m_pSettingsSpot, &QAbstractButton::clicked, &window,
                     [openSettings] { openSettings(); });
    m_pDeskHost->OnSetup(std::move(openSettings));
    m_pCaptionButtons->OnClicked([this](CCaptionButtons::EButton button) {
        QWidget* frame = m_Window.window();
        switch (button) {
        case CCaptionButtons::EButton::Minimise:
            frame->showMinimized();
            break;
        case CCaptionButtons::EButton::MaximiseOrRestore:
            if (frame->isMaximized())
                frame->showNormal();
            else
                frame->showMaximized();
            break;
        case CCaptionButtons::EButton::Close:
            frame->close();
            break;
        }
    });
    m_pUi = std::make_unique<CTableUi>(CTableUi::Parts{
        &m_Window, m_pChat, m_pPersons,
        [this] {
            if (QWidget* frame = m_Window.window())
                QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        },
        [this](const std::string& name) { m_App.PlayNamedSound(QString::fromStdString(name)); },
        m_pTrace.get()});
    m_pParts = std::make_unique<CTableParts>(
        *m_pDeskHost, m_pPersons, m_pChat, m_pTrace.get(),
        CTablePersonListImp::Setup{&app.m_PicturePack, &app.m_ResourcePack, &app.Settings()},
        &m_Registry);
    m_pManager = std::make_unique<CGameManager>(m_App.Settings(), *m_pUi, *m_pParts);
    m_pSound = std::make_unique<CSoundSetting>(m_Window, *m_pManager, *m_pParts, *m_pDeskHost);
}

CTableBuilder::~CTableBuilder() {
    // The drag bar lives in the top-level window once shown (which deletes
    // its children after this window, made before the bar moved there); it
    // goes with the window it belongs to.
    if (m_pSplitterBar->parentWidget() != &m_Window)
        delete m_pSplitterBar;
    // The table goes before the widgets it shows itself in.
    m_pReview.reset();
    m_pSound.reset();
    m_pManager.reset();
    m_pParts.reset();
    m_pUi.reset();
}

bool CTableBuilder::BuildTable() {
    const bool started = CreateTable();
    m_pTrace->WatchDesk(m_pDeskHost->DeskWidget());
    m_pSound->ApplyHighContrast();
    // Off unless the environment asks for it: then the local seat plays
    // itself through the desk's own pointer input.
    // A reviewed game has no seat to play.
    if (started && m_pDeskHost->Desk() != nullptr && m_App.Settings().m_bReviewMode == 0)
        autopilot::CAutopilot::AttachIfEnabled(m_pDeskHost->DeskWidget(), *m_pDeskHost->Desk(), 0);
    if (CReviewPlayer* review = started ? m_pManager->PlayTable()->Review() : nullptr) {
        // A recorded turn is nobody's to play: no clock counts it. The desk
        // shows the position again with turns untimed.
        if (auto* site = qobject_cast<desk::control::IDeskSite*>(m_pDeskHost->DeskWidget())) {
            site->SetTimedTurns(false);
            review->JumpTo(review->Hand(), review->Step());
        }
        m_pReview = std::make_unique<CReviewControls>(
            m_Window, *review, dynamic_cast<CHandTableShowBoardImp*>(m_pManager->ShowBoard()),
            m_pTrace.get());
    }
    return started;
}

bool CTableBuilder::CreateTable() {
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

} // namespace billiards::tablewnd
