/*
 * Loads the skin and picture resource packs from one folder and turns them into the colours,
 * pictures and palettes the hall window's widgets use. m_bSkinned records whether the skin pack
 * opened; without it every colour getter falls back to the application palette and both Dress
 * methods leave the widget alone. Pictures are read from the skin's image folder on each call,
 * while head icons are loaded once in Load and served by index.
 */
#include "tools/hallwindow/ui/CHallLook.h"

#include "billiards/tablewnd/PersonListShowElements.h"
#include "billiards/tablewnd/SkinPainters.h"
#include "platform/resources/CResourcePack.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QWidget>

namespace hallwindow {

namespace {

namespace tw = billiards::tablewnd;

// The program's first skin and its picture pack, as it opens them when the
// player chose no other skin.
constexpr const char* kSkinPack = "billiardres01.rcc";
constexpr const char* kPicturePack = "picture11.rcc";
// Name of the bitmap in the skin pack that Load keeps as m_felt.
constexpr const char* kFelt = "TABLE_BK2";
// Used when the skin gives no positive caption height.
constexpr int kDefaultCaptionHeight = 30;

QPalette basePalette() {
    return QApplication::palette();
}

} // namespace

CHallLook CHallLook::Load(const QString& resourceDir) {
    CHallLook look;
    // Both packs are looked for in this one folder only.
    const QStringList dirs{resourceDir};
    const platform::CResourcePack skin =
        platform::CResourcePack::Open(QLatin1String(kSkinPack), dirs);
    look.m_bSkinned = skin.IsLoaded();
    // An unloaded skin pack leaves the skin settings and felt as the look was constructed.
    if (look.m_bSkinned) {
        // The screen height only sizes the table's advertising strip.
        look.m_skin = tw::loadTableSkin(skin, resourceDir, 0);
        look.m_skin.m_sImageFolder = QDir::cleanPath(look.m_skin.m_sImageFolder);
        look.m_felt = skin.LoadBitmap(QLatin1String(kFelt));
    }
    const platform::CResourcePack pictures =
        platform::CResourcePack::Open(QLatin1String(kPicturePack), dirs);
    // Head icons need the picture pack for their file prefix; without it m_heads stays empty and
    // HeadPicture returns null images.
    if (pictures.IsLoaded())
        look.m_heads =
            tw::loadHeadIcons(dirs, tw::loadPersonListShowElements(pictures).headPrefix, kHeadSize);
    return look;
}

QColor CHallLook::WindowFill() const {
    return m_bSkinned ? tw::windowsColour(m_skin.m_nFrameFill)
                      : basePalette().color(QPalette::Window);
}

QColor CHallLook::PanelFill() const {
    return m_bSkinned ? tw::windowsColour(m_skin.m_nColumnFill)
                      : basePalette().color(QPalette::Window);
}

QColor CHallLook::ListFill() const {
    return m_bSkinned ? tw::windowsColour(m_skin.m_nListColour)
                      : basePalette().color(QPalette::Base);
}

QColor CHallLook::LightText() const {
    return m_bSkinned ? tw::windowsColour(m_skin.m_nCaptionTextColour)
                      : basePalette().color(QPalette::WindowText);
}

QColor CHallLook::Ink() const {
    return m_bSkinned ? tw::windowsColour(m_skin.m_nDialogText)
                      : basePalette().color(QPalette::WindowText);
}

int CHallLook::CaptionHeight() const {
    // E.g. a skin caption height of 0 gives 30.
    return m_skin.m_nCaptionHeight > 0 ? m_skin.m_nCaptionHeight : kDefaultCaptionHeight;
}

int CHallLook::HeaderHeight() const {
    return m_skin.HeaderHeight();
}

QImage CHallLook::Picture(const QString& name) const {
    // No image folder, as when unskinned, gives a null image; a file that does not load also gives
    // a null QImage.
    if (m_skin.m_sImageFolder.isEmpty())
        return {};
    return QImage(QDir(m_skin.m_sImageFolder).filePath(name));
}

QImage CHallLook::HeadPicture(int head) const {
    // Any index outside the loaded icons, negative ones included, gives a null image rather than
    // reading m_heads.
    if (head < 0 || head >= HeadCount())
        return {};
    return m_heads[std::size_t(head)];
}

// For the dark areas: light caption text on the frame fill, while lists, buttons, highlights and
// tool tips take the dialog ink.
void CHallLook::DressDark(QWidget& widget) const {
    if (!m_bSkinned)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, WindowFill());
    palette.setColor(QPalette::WindowText, LightText());
    palette.setColor(QPalette::Base, ListFill());
    palette.setColor(QPalette::AlternateBase, PanelFill());
    palette.setColor(QPalette::Text, Ink());
    palette.setColor(QPalette::Button, PanelFill());
    palette.setColor(QPalette::ButtonText, Ink());
    palette.setColor(QPalette::Highlight, tw::windowsColour(m_skin.m_nGripColour));
    palette.setColor(QPalette::HighlightedText, Ink());
    palette.setColor(QPalette::ToolTipBase, PanelFill());
    palette.setColor(QPalette::ToolTipText, Ink());
    // Disabled text on the dark fill stays readable, only dimmer.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, LightText().darker(150));
    widget.setPalette(palette);
}

// For the light areas such as dialogs: the panel fill with the dialog ink, and disabled text as
// that ink lightened; unskinned, the widget keeps its own palette.
void CHallLook::DressLight(QWidget& widget) const {
    if (!m_bSkinned)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, PanelFill());
    palette.setColor(QPalette::WindowText, Ink());
    palette.setColor(QPalette::Base, ListFill());
    palette.setColor(QPalette::Text, Ink());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Ink().lighter(250));
    widget.setPalette(palette);
}

} // namespace hallwindow
