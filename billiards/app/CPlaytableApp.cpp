/*
 * Builds the application object from an Environment, filling each unset part with the real source,
 * and makes it the instance theApp() returns until it is destroyed. InitTable chooses the layout
 * from the screen width, resets the skin and opens the picture pack and the skin's resource pack
 * from the game directory or the program's. OpenMainFrame makes the frame once, gives it the whole
 * screen and lets the table window factory fill it.
 */
#include "billiards/app/CPlaytableApp.h"

#include "billiards/app/CMainFrame.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <cassert>

namespace billiards {

namespace {

// Each constructor saves this value in m_pPrevious and each destructor writes it back, so it
// tracks the newest instance only while instances are destroyed in reverse order of creation.
CPlaytableApp* g_current = nullptr;

// 0 when Qt reports no primary screen; InitTable then picks the small layout, since 0 is below
// kLargeScreenWidth.
int primaryScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int primaryScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

CPlaytableApp::CPlaytableApp() : CPlaytableApp(Environment{}) {}

// m_pPrevious captures the current instance before the body replaces it with this one.
CPlaytableApp::CPlaytableApp(Environment environment)
    : m_sProgramDirectory(std::move(environment.programDirectory)),
      m_ScreenWidth(std::move(environment.screenWidth)),
      m_ScreenHeight(std::move(environment.screenHeight)),
      m_pSoundPlayer(std::move(environment.soundPlayer)), m_pPrevious(g_current) {
    if (m_sProgramDirectory.isEmpty())
        m_sProgramDirectory = QCoreApplication::applicationDirPath();
    if (!m_ScreenWidth)
        m_ScreenWidth = primaryScreenWidth;
    if (!m_ScreenHeight)
        m_ScreenHeight = primaryScreenHeight;
    if (!m_pSoundPlayer)
        m_pSoundPlayer = makeQtNamedSoundPlayer();
    g_current = this;
}

CPlaytableApp::~CPlaytableApp() {
    // The frame goes first: the table inside it still reads the settings.
    m_pMainFrame.reset();
    // Brings back the instance that was current when this one was made.
    g_current = m_pPrevious;
}

CPlaytableApp& theApp() {
    assert(g_current && "no application object");
    return *g_current;
}

// Example: "/usr/games/billiard.so" gives "/usr/games"; a name with no '/', or whose only '/'
// comes first, gives an empty string. The bytes are decoded as a local file name.
QString CPlaytableApp::GameDirectory() const {
    const std::string& path = m_Settings.m_sDllFileName;
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return QFile::decodeName(QByteArray(path.data(), qsizetype(slash)));
}

QString CPlaytableApp::ResourcePackName() const {
    // Example: skin 0 gives "billiardres01.rcc", skin 12 gives "billiardres121.rcc".
    return QStringLiteral("billiardres") + QString::number(m_nSkinNo) + QStringLiteral("1.rcc");
}

QStringList CPlaytableApp::PackDirectories() const {
    return {GameDirectory(), m_sProgramDirectory};
}

bool CPlaytableApp::InitTable(CStartGame* startGame) {
    // Example: a screen 1280 wide gives the large layout and an 800 × 600 table area; 1023 or less
    // gives 624 × 468.
    m_bLargeScreen = m_ScreenWidth() >= kLargeScreenWidth ? 1 : 0;
    m_nDefaultWidth = m_bLargeScreen ? 800 : 624;
    m_nDefaultHeight = m_bLargeScreen ? 600 : 468;
    m_nSkinNo = 0;
    m_pStartGame = startGame;
    m_PicturePack = platform::CResourcePack::Open(QLatin1String(kPicturePack), PackDirectories());
    ReloadResourcePack();
    return true;
}

void CPlaytableApp::ReloadResourcePack() {
    // The old pack is closed before the new one opens, so a reload of the
    // same file never holds it twice.
    m_ResourcePack = {};
    m_ResourcePack = platform::CResourcePack::Open(ResourcePackName(), PackDirectories());
}

void CPlaytableApp::PlayNamedSound(const QString& name) {
    // The current resource pack is passed, so sounds follow the skin that ReloadResourcePack last
    // opened.
    m_pSoundPlayer->Play(m_ResourcePack, name);
}

CMainFrame& CPlaytableApp::OpenMainFrame() {
    // Later calls return the existing frame without showing it again or running the factory again.
    if (!m_pMainFrame) {
        m_pMainFrame = std::make_unique<CMainFrame>(m_Settings);
        // Without a window manager "maximised" means nothing: start with the
        // whole screen, which is what maximised gives anyway.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_pMainFrame->setGeometry(screen->availableGeometry());
        m_pMainFrame->showMaximized();
        // A factory returning false sets m_bClosing, which ShowWindow reads to queue the frame's
        // close; without a factory the frame keeps its settings text.
        if (m_TableWindowFactory && !m_TableWindowFactory(*this, *m_pMainFrame))
            m_bClosing = 1;
    }
    return *m_pMainFrame;
}

} // namespace billiards
