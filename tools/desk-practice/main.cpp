// desk-practice: a pool table to practise on alone. It hosts the Bexlo desk
// control exactly as the program does (found by class id in the component
// registry, driven through IDesk) and answers the desk itself, so a person
// can aim, charge, shoot, place the cue ball and watch the balls roll and
// drop, without a server.
//
//   desk-practice [--res DIR] [--seed N] [--size WxH] [--player NAME] [--mute]
//                 [--guide] [--shots DIR]
//
// Keys (named in a line under the table): R racks again, G turns the aiming
// guide on and off, F12 saves a screenshot of the window into --shots, Esc
// leaves. The window may be resized: the table takes the largest 4:3 size
// that fits above the line and stays centred.

#include "billiards/autopilot/CAutopilot.h"
#include "desk/control/IDesk.h"
#include "desk/control/IDeskSite.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/display/DisplayCheck.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"
#include "tools/desk-practice/CPracticeHost.h"
#include "tools/desk-practice/PracticeKeys.h"
#include "tools/desk-practice/TableSize.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Interactive resizing sends a stream of sizes; the table is made again
// once the stream pauses, not for every one of them.
constexpr int kResizeSettleMs = 150;
// While a shot runs the table keeps its size; the new one is tried again.
constexpr int kResizeRetryMs = 250;

// The window round the desk: keys for the player, and the table kept 4:3
// and centred in whatever size the window is given.
class CPracticeWindow final : public QWidget {
public:
    CPracticeWindow(QString shotsDir) : m_shotsDir(std::move(shotsDir)) {
        setWindowTitle(QString::fromUtf8("台球练习 - desk-practice"));
        QPalette dark = palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x24, 0x2A));
        dark.setColor(QPalette::WindowText, QColor(0xE8, 0xD9, 0xA8));
        setPalette(dark);
        setAutoFillBackground(true);
        m_hint.setText(practice::keyHint());
        m_hint.setTextFormat(Qt::PlainText);
        m_hint.setAlignment(Qt::AlignCenter);
        m_hint.setFixedHeight(m_hint.sizeHint().height() + 6);
        setMinimumSize(practice::kSmallestTable + QSize(0, m_hint.height()));
        m_settle.setSingleShot(true);
        connect(&m_settle, &QTimer::timeout, this, [this] { FitTable(); });
    }
    void SetTable(practice::CPracticeHost* host, QWidget* control) {
        m_host = host;
        m_control = control;
        CentreTable();
    }
    // The window's size for a table of `table`, with the line of keys.
    QSize SizeFor(QSize table) const { return table + QSize(0, m_hint.height()); }

    // Everything on screen, the GL frame included, as the X server shows it.
    QString SaveScreenshot() {
        QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
        if (!screen)
            return {};
        const QPixmap shot = screen->grabWindow(winId());
        QDir().mkpath(m_shotsDir);
        QString path;
        do {
            path = QStringLiteral("%1/desk-practice-%2.png")
                       .arg(m_shotsDir)
                       .arg(++m_nShot, 3, 10, QLatin1Char('0'));
        } while (QFile::exists(path));
        return shot.save(path) ? path : QString();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (practice::keyAction(event->key())) {
        case practice::KeyAction::Rack:
            if (m_host)
                m_host->Rack();
            break;
        case practice::KeyAction::Guide:
            if (m_host)
                m_host->SetGuide(!m_host->Guide());
            break;
        case practice::KeyAction::Screenshot: {
            const QString path = SaveScreenshot();
            if (!path.isEmpty())
                std::fprintf(stderr, "desk-practice: saved %s\n", qPrintable(path));
            break;
        }
        case practice::KeyAction::Leave:
            close();
            break;
        case practice::KeyAction::None:
            QWidget::keyPressEvent(event);
            break;
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_hint.setGeometry(0, height() - m_hint.height(), width(), m_hint.height());
        CentreTable();
        m_settle.start(kResizeSettleMs);
    }

private:
    // The room above the line of keys.
    QSize TableRoom() const { return size() - QSize(0, m_hint.height()); }
    void CentreTable() {
        if (m_control && m_host)
            m_control->move(
                practice::centredOrigin(TableRoom(), {m_host->Width(), m_host->Height()}));
    }
    void FitTable() {
        const QSize table = practice::tableSizeFor(TableRoom());
        if (!m_host || table.isEmpty())
            return;
        if (!m_host->Resize(table.width(), table.height())) {
            m_settle.start(kResizeRetryMs);
            return;
        }
        CentreTable();
    }

    QString m_shotsDir;
    QLabel m_hint{this};
    practice::CPracticeHost* m_host = nullptr;
    QPointer<QWidget> m_control;
    QTimer m_settle;
    int m_nShot = 0;
};

int fail(const QString& message) {
    std::fprintf(stderr, "desk-practice: %s\n", qPrintable(message));
    return 2;
}

// The words that make the parser print the options and exit.
bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* help : {"-h", "--help", "-?", "--help-all"})
            if (std::strcmp(argv[i], help) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The GUI application object aborts the process when there is no display:
    // --help is answered by a core one, a missing display in one line.
    const bool help = asksForHelp(argc, argv);
    const std::string noDisplay = help ? std::string() : platform::missingDisplay(argc, argv);
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "desk-practice: %s\n", noDisplay.c_str());
        return 1;
    }
    const std::unique_ptr<QCoreApplication> app =
        help ? std::make_unique<QCoreApplication>(argc, argv)
             : std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("desk-practice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A pool table to practise on alone.\n\n"
        "Keys: R racks again, G turns the aiming guide on and off, F12 saves a screenshot, "
        "Esc leaves.\n"
        "The window may be resized: the table takes the largest 4:3 size that fits and stays "
        "centred."));
    parser.addHelpOption();
    const QCommandLineOption resOption(
        QStringLiteral("res"), QStringLiteral("Resource directory (image/, wav/)."),
        QStringLiteral("dir"),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String("/../res")));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Shuffle of the first rack."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("Table size in pixels, 4:3 only (e.g. 800x600, 1024x768, 1280x960), "
                       "from 200x150 to 4000x3000; any other shape is refused."),
        QStringLiteral("WxH"), QStringLiteral("800x600"));
    // Not "--name": the X11 platform takes that one for itself.
    const QCommandLineOption nameOption(QStringLiteral("player"), QStringLiteral("Player name."),
                                        QStringLiteral("name"), QString::fromUtf8("练习者"));
    const QCommandLineOption muteOption(QStringLiteral("mute"), QStringLiteral("No sound."));
    const QCommandLineOption guideOption(
        QStringLiteral("guide"),
        QStringLiteral("Start with the aiming guide on (ghost ball at the first contact and the "
                       "paths after it); G turns it on and off."));
    const QCommandLineOption shotsOption(QStringLiteral("shots"),
                                         QStringLiteral("Folder for F12 screenshots."),
                                         QStringLiteral("dir"), QStringLiteral("."));
    parser.addOptions(
        {resOption, seedOption, sizeOption, nameOption, muteOption, guideOption, shotsOption});
    parser.process(*app);
    if (help) // a help word that was an option's value: still a start for help
        parser.showHelp();

    practice::CPracticeHost::Settings settings;
    settings.resourceDir = QFile::encodeName(parser.value(resOption)).toStdString();
    bool ok = false;
    settings.seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed wants a number"));
    const practice::TableSizeChoice size = practice::parseTableSize(parser.value(sizeOption));
    if (!size.error.isEmpty())
        return fail(size.error);
    settings.width = size.size.width();
    settings.height = size.size.height();
    settings.name = platform::gbk::fromUtf8(parser.value(nameOption).toStdString());
    settings.sound = !parser.isSet(muteOption);
    settings.guide = parser.isSet(guideOption);
    if (!QDir(parser.value(resOption)).exists())
        std::fprintf(stderr, "desk-practice: no resource directory %s; the table has no pictures\n",
                     qPrintable(parser.value(resOption)));

    // The desk exactly as the program gets it: registered type library,
    // control created by class id.
    platform::CComponentRegistry registry;
    if (!registry.IsTypeLibRegistered(desk::kDeskTypeLibId, desk::kDeskTypeLibMajor,
                                      desk::kDeskTypeLibMinor)) {
        platform::MessageBox(nullptr, QString::fromUtf8(platform::kComponentMismatchText));
        return fail(QStringLiteral("no Bexlo desk in ") + registry.SearchPath().join(u':'));
    }
    CPracticeWindow window(parser.value(shotsOption));
    const auto created = registry.CreateControl(desk::kDeskClassId, &window);
    desk::IDesk* desk = desk::deskOf(created.control);
    if (desk == nullptr)
        return fail(QStringLiteral("the desk control could not be made: ") +
                    QString::fromLatin1(platform::describe(created.error)));
    window.resize(window.SizeFor({settings.width, settings.height}));

    practice::CPracticeHost host(*desk, settings,
                                 qobject_cast<desk::control::IDeskSite*>(created.control));
    window.SetTable(&host, created.control);
    window.show();
    host.Start();
    // BILLIARDS_AUTOPILOT=1: the table plays itself, through the pointer.
    autopilot::CAutopilot::AttachIfEnabled(created.control, *desk, 0);
    return QApplication::exec();
}
