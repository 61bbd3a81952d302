/*
 * Builds the advertising strip in one of two forms, chosen at build time; both record each
 * requested page through Remember before acting on it. The plain form paints a framed gradient
 * showing the page's host and opens the page in the browser on a left click. The web form loads
 * the page into a view that fills the strip. isWebPage gates every load and every browser launch.
 */
#include "billiards/tablewnd/CAdvertStrip.h"

#include <QDesktopServices>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#ifdef BILLIARDS_WEB_ADVERT
#include <QWebEngineView>
#endif

namespace billiards::tablewnd {

namespace {

// Without a web view: a quiet strip that names where a click leads.
class CPlainAdvertStrip final : public CAdvertStrip {
public:
    explicit CPlainAdvertStrip(QWidget* parent) : CAdvertStrip(parent) {
        setObjectName(QStringLiteral("AdvertStrip"));
    }
    void Navigate(const QUrl& url) override {
        Remember(url);
        setCursor(isWebPage(url) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(56, 92, 76));
        fill.setColorAt(1, QColor(28, 52, 42));
        painter.fillRect(rect(), fill);
        painter.setPen(QColor(214, 178, 92));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Only the host is written. A non-web page, including the empty one before any Navigate,
        // leaves just the gradient and the frame.
        if (!isWebPage(Page()))
            return;
        painter.setPen(QColor(243, 240, 228));
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextSingleLine,
                         Page().host());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            openWebPage(Page());
    }
};

#ifdef BILLIARDS_WEB_ADVERT
class CWebAdvertStrip final : public CAdvertStrip {
public:
    explicit CWebAdvertStrip(QWidget* parent)
        : CAdvertStrip(parent), m_pView(new QWebEngineView(this)) {
        setObjectName(QStringLiteral("AdvertStrip"));
    }
    void Navigate(const QUrl& url) override {
        Remember(url);
        // A non-web address is still remembered and counted, but the view keeps the page it
        // already had.
        if (isWebPage(url))
            m_pView->load(url);
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_pView->setGeometry(rect()); }

private:
    QWebEngineView* m_pView;
};
#endif

} // namespace

CAdvertStrip* makeAdvertStrip(QWidget* parent) {
#ifdef BILLIARDS_WEB_ADVERT
    return new CWebAdvertStrip(parent);
#else
    return new CPlainAdvertStrip(parent);
#endif
}

bool isWebPage(const QUrl& url) {
    // Lower-casing lets HTTP or HTTPS pass in any case. An address with an empty host fails even
    // with the right scheme.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openWebPage(const QUrl& url) {
    return isWebPage(url) && QDesktopServices::openUrl(url);
}

} // namespace billiards::tablewnd
