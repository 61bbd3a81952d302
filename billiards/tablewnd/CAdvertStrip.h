#pragma once
// The advertising strip at the top of the right column. It shows the page
// the hall's advertising address names; where no web view is built in, a
// light strip stands in that opens the page in the user's browser when
// clicked. Nothing waits for it: the page loads after the table is up.

#include <QUrl>
#include <QWidget>
#include <memory>

namespace billiards::tablewnd {

class CAdvertStrip : public QWidget {
public:
    explicit CAdvertStrip(QWidget* parent) : QWidget(parent) {}
    virtual void Navigate(const QUrl& url) = 0;
    // The page asked for last (empty before the first).
    const QUrl& Page() const { return m_Page; }
    // How many times it was asked to navigate.
    int Navigations() const { return m_nNavigations; }

protected:
    void Remember(const QUrl& url) {
        m_Page = url;
        ++m_nNavigations;
    }

private:
    QUrl m_Page;
    int m_nNavigations = 0;
};

// A web view when the build has one, else the plain strip.
CAdvertStrip* makeAdvertStrip(QWidget* parent);

// Only web pages go to the user's browser: an address from the hall may
// name anything, and a file or program must not be opened from it.
bool isWebPage(const QUrl& url);
// Opens a web page in the user's browser; false for anything else.
bool openWebPage(const QUrl& url);

} // namespace billiards::tablewnd
