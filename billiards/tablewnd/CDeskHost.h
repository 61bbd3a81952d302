#pragma once
// The window in which the table's desk lives: it creates the desk control
// by class id through the component registry, places it where the table
// says, fills the rest with the table pattern, and carries the setup button
// at its top right. The table reaches it only as its desk provider.

#include "billiards/table/IDeskProvider.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

class QToolButton;

namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CDeskHost final : public QWidget, public IDeskProvider {
public:
    // `imageDirectory` holds the skin's pictures (setup_color.png,
    // setup_gray.png); `resourceDir` is what the desk loads its pictures and
    // sounds from.
    CDeskHost(QWidget* tableWindow, platform::CComponentRegistry& registry, QString imageDirectory,
              std::string resourceDir);
    ~CDeskHost() override;

    // The pattern drawn around the desk (the table bitmap); the desk gets
    // the part of it under its place as its background.
    void SetPattern(const QImage& pattern);
    // The tiled pattern as it lies under `place` of the host: what the desk
    // shows where its table leaves room. Null for a null pattern.
    static QImage PatternUnder(const QImage& pattern, const QRect& place);
    // What the setup button does.
    void OnSetup(std::function<void()> callback);

    QWidget* DeskWidget() const { return m_pDesk; }
    desk::IDesk* Desk() const { return m_pIDesk; }
    QToolButton* SetupButton() const { return m_pSetup; }

    // ---- IDeskProvider ----------------------------------------------------
    bool HasTypeLibrary(const QUuid& libId, int major, int minor) override;
    desk::IDesk* CreateDesk(const QUuid& classId, const char* windowName) override;
    void MoveHost(int x, int y, int width, int height) override;
    void MoveDesk(int left, int top, int right, int bottom) override;
    bool PlaceSetupButton(int hostWidth) override;
    void ShowSetupButton() override;
    std::string ResourceDir() const override { return m_sResourceDir; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void GiveDeskItsBackground();

    platform::CComponentRegistry& m_Registry;
    QString m_sImageDirectory;
    std::string m_sResourceDir;
    QImage m_Pattern;
    QToolButton* m_pSetup;
    QWidget* m_pDesk = nullptr; // child of this window
    desk::IDesk* m_pIDesk = nullptr;
};

} // namespace billiards::tablewnd
